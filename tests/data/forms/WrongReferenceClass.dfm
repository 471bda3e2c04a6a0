object TestForm: TTestForm
  object Thing1: TTestThing
    Partner = Other1
  end
  object Other1: TOtherThing
  end
end
