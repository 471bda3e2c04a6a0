object TestForm: TTestForm
  object Thing1: TTestThing
    Data = {
      0A1B
      0G}
  end
end
