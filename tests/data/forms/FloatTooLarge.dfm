object TestForm: TTestForm
  object Thing1: TTestThing
    Ratio = 1.5E400
  end
end
