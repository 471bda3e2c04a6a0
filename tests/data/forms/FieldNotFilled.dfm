object TestForm: TTestForm
  object Thing1: TTestThing
  end
  object Thing2: TTestPanel
  end
end
