object TestForm: TTestForm
  object Thing1: TTestThing
    OnPing = NoSuchHandler
  end
end
