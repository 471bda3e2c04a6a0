object TestForm: TTestForm
  object Thing1: TTestThing
    Options = [toA, toZ]
  end
end
