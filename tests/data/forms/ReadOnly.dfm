object TestForm: TTestForm
  object Thing1: TTestThing
    Serial = 4
  end
end
