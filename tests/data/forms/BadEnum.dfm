object TestForm: TTestForm
  object Thing1: TTestThing
    Style = tsFour
  end
end
