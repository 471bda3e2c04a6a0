object TestForm: TTestForm
  object Thing1: TTestThing
    Buddy = Nobody
  end
  object Thing2: TTestPanel
  end
end
