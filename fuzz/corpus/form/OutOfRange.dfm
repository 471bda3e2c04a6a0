object TestForm: TTestForm
  object Thing1: TTestThing
    Small = 40000
  end
end
