object TestLoadDialog: TTestLoadDialog
  object Timer1: TTimer
    Interval = 100
    OnTimer = FormShow
  end
end
