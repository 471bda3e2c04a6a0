object TestForm: TTestForm
  object Thing1: TTestThing
  end
  Left = 3
end
