object TestForm: TTestForm
  object Thing1: TTestThing
  end
  object Thing2: TTestPanel
  end
  object Extra: TTestThing
  end
  object Boom: TThrowing
    Value = -2
  end
end
