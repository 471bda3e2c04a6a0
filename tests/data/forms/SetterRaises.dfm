object TestForm: TTestForm
  object Thing1: TTestThing
  end
  object Boom: TThrowing
    Value = 1
    Value = -1
  end
end
