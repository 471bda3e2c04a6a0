object TestForm: TTestForm
  object Extra: TTestThing
    Lines = ('x')
    Data = {0A
