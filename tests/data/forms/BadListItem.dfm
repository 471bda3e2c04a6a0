object TestForm: TTestForm
  object Thing1: TTestThing
    Lines = (
      'eins'
      2)
  end
end
