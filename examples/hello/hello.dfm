object frmHello: TfrmHello
  Left = 120
  Top = 90
  Width = 384
  Height = 236
  ActiveControl = btnStep
  Caption = 'Hallo QxTools'
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'System'
  Font.Style = []
  PixelsPerInch = 96
  Scaled = False
  TextHeight = 16
  object lblTitle: TQx3dLabel
    Left = 12
    Top = 8
    Width = 256
    Height = 33
    Caption = 'Gr'#252#223'e aus QxTools'
    BorderStyle = bvLowered
    CaptionStyle = bvRaised
    CaptionSpacing = 1
    Color = clBtnFace
    Font.Color = clRed
    Font.Height = -19
    Font.Name = 'Times New Roman'
    Font.Style = [fsBold, fsItalic]
    Alignment = dtCenter
  end
  object panClock: TQxPanel
    Left = 280
    Top = 12
    Width = 84
    Height = 25
    Hint = 'Die Uhrzeit, jede Sekunde neu'
    Caption = ''
    Color = clBlack
    Font.Color = clLime
    Font.Height = -13
    Font.Name = 'System'
    Font.Style = []
    ParentFont = False
    ShowHint = True
    TabOrder = 4
    Style = sTime
  end
  object gauProgress: TQxGauge
    Left = 12
    Top = 56
    Width = 204
    Height = 20
    Boxes = 20
    BoxColor = clNavy
    Progress = 0
  end
  object lblProgress: TLabel
    Left = 224
    Top = 58
    Width = 40
    Height = 16
    Caption = '0 %'
  end
  object btnStep: TBitBtn
    Left = 272
    Top = 52
    Width = 92
    Height = 30
    Hint = 'Ein Schritt weiter'
    Caption = '&Weiter'
    ShowHint = True
    TabOrder = 0
    OnClick = btnStepClick
    Glyph.Data = {
      F6000000424DF600000000000000760000002800000010000000100000000100
      0400000000008000000000000000000000001000000010000000000000000000
      80000080000000808000800000008000800080800000C0C0C000808080000000
      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
      3333333333332333333333333333A233333333333333AA23333333333333AAA2
      333333222222AAAA233333AAAAAAAAAAA23333AAAAAAAAAAAA2333AAAAAAAAAA
      AA2333AAAAAAAAAAA23333333333AAAA233333333333AAA2333333333333AA23
      333333333333A233333333333333333333333333333333333333}
  end
  object biAuto: TQxBiBtn
    Left = 12
    Top = 96
    Width = 120
    Height = 50
    Hint = 'Schaltet das Weiterschalten je Sekunde ein und aus'
    Caption = ''
    CaptionOn = 'Auto an'
    CaptionOff = 'Auto aus'
    LED = True
    LEDInterval = 500
    ShowHint = True
    TabOrder = 1
    Border = True
    Value = False
    OnClick = biAutoClick
  end
  object memInfo: TMemo
    Left = 144
    Top = 96
    Width = 220
    Height = 50
    Lines.Strings = (
      'Weiter: ein Schritt von 5 %'
      'Auto: ein Schritt je Sekunde')
    ReadOnly = True
    TabOrder = 2
    TabStop = False
  end
  object btnClose: TBitBtn
    Left = 264
    Top = 166
    Width = 100
    Height = 30
    TabOrder = 3
    Kind = bkClose
  end
  object tmrAuto: TTimer
    Enabled = False
    Interval = 1000
    OnTimer = btnStepClick
  end
end
