object TestForm: TTestForm
  object Thing1: TTestThing
    Sub = 3
  end
end
