object TestForm: TTestForm
  object Thing1: TTestThing
    OnPing = WrongSignature
  end
end
