object TestForm: TTestForm
  object Thing1: TTestThing
  end
  object thing1: TTestThing
  end
end
