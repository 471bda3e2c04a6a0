object TestForm: TTestForm
  object Thing1: TOtherThing
  end
end
