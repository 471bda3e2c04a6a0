object TestForm: TTestForm
  object Button1: TTimer
  end
end
