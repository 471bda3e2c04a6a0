object TestForm: TTestForm
  object Thing1: TTestThing
    Data = {0A1}
  end
end
