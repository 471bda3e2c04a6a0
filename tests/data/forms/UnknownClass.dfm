object TestForm: TTestForm
  object Thing1: TTestThing
    Count = 1
  end
  object Mystery1: TMystery
  end
end
