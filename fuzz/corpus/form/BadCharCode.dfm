object TestForm: TTestForm
  object Thing1: TTestThing
    Text = 'a'#300
  end
end
