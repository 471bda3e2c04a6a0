object TestForm: TTestForm
  object Thing1: TTestThing
    Count = 9223372036854775808
  end
end
