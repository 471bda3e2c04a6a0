object TestLoadForm: TTestLoadForm
  Caption = 'Kaputt'
  object Button1: TTestButton
    Left = 16
    Caption = 'Eins'
  end
  object Timer1: TTimer
    OnTimer = Timer1Timer
  end
  object Button2: TTestButton
    Colour = clRed
  end
end
