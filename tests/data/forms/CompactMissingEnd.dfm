object TestForm: TTestForm
  object Thing1: TTestThing end
  object Thing2: TTestPanel
    Count = 2
  object Extra: TTestThing
  end
end
