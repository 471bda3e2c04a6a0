object TestForm: TTestForm
  object Thing1: TTestThing
    Small = -9223372036854775809
  end
end
