object TestForm: TTestForm
  object Thing1: TTestThing
    Count = $10000000000000005
  end
end
