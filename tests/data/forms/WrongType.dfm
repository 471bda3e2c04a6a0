object TestForm: TTestForm
  object Thing1: TTestThing
    Count = 'zwölf'
  end
end
