object TestForm: TTestForm
  object Thing1: TTestThing
    Count.Value = 1
  end
end
