object TestForm: TTestForm
  object Thing1: TTestThing
    Count = 1
    Foo = 3
  end
end
