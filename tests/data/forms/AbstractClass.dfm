object TestForm: TTestForm
  object Thing1: TAbstractThing
  end
end
