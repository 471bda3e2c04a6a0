object TestForm: TTestForm
  object Thing1: TTestThing
    Count = 1
  object Thing2: TTestThing
  end
end
