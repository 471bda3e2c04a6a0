object TestForm: TTestForm
  object Thing1: TTestThing
    Count = 12abc
  end
end
