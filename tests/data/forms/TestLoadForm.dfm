object TestLoadForm: TTestLoadForm
  Left = 200
  Top = 99
  Width = 404
  Height = 264
  ActiveControl = Button2
  Caption = 'Gr'#246#223'e'
  Font.Color = clMaroon
  Font.Height = -11
  Font.Name = 'Arial'
  Font.Style = [fsBold]
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  TextHeight = 13
  object Button1: TTestButton
    Left = 16
    Top = 16
    Width = 80
    Height = 30
    Caption = 'Eins'
    TabOrder = 2
    OnClick = ButtonClick
    Glyph.Data = {
      46000000424D4600000000000000360000002800000002000000020000000100
      18000000000010000000130B0000130B000000000000000000000000FF00FF00
      0000FF0000FFFFFF0000}
  end
  object Button2: TTestButton
    Left = 16
    Top = 56
    Width = 80
    Height = 30
    Caption = 'Zwei'
    TabOrder = 1
  end
  object Box1: TTestButton
    Left = 120
    Top = 16
    Width = 200
    Height = 120
    Caption = 'Drei'
    Font.Color = clNavy
    Font.Height = -16
    Font.Name = 'Courier New'
    Font.Style = []
    ParentFont = False
    TabOrder = 0
    object Button3: TTestButton
      Left = 10
      Top = 10
      Width = 60
      Height = 24
      Caption = 'Vier'
      TabOrder = 0
      OnClick = ButtonClick
    end
    object Label1: TTestLabel
      Left = 10
      Top = 50
      Width = 60
      Height = 16
      Caption = 'Beschriftung'
    end
  end
  object Timer1: TTimer
    Interval = 250
    OnTimer = Timer1Timer
  end
end
