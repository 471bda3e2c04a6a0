object TestForm: TTestForm
  object Thing1: TTestThing
    Text = 'offen
  end
end
