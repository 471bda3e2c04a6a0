object BenchForm: TBenchForm
  Left = 200
  Top = 99
  Caption = 'Bench mit 50 Komponenten'
  Font.Height = -13
  Font.Name = 'System'
  Font.Style = []
  object GroupBox1: TBenchControl
    Left = 8
    Top = 16
    Width = 121
    Height = 25
    Caption = 'Schalter 0 schließen'#13
    Hint = 'Zu GroupBox1'
    Color = clBtnFace
    Font.Color = clLime
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Align = alNone
    ShowHint = True
    TabOrder = 0
    OnClick = ControlClick
    object Control1: TBenchControl
      Left = 11
      Top = 18
      Width = 121
      Height = 25
      Caption = 'Schalter 1 schließen'#13
      Hint = 'Zu Control1'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 1
      Buddy = Control2
    end
    object Control2: TBenchControl
      Left = 14
      Top = 20
      Width = 121
      Height = 25
      Caption = 'Schalter 2 schließen'#13
      Hint = 'Zu Control2'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 2
      Buddy = Control3
    end
    object Control3: TBenchControl
      Left = 17
      Top = 22
      Width = 121
      Height = 25
      Caption = 'Schalter 3 schließen'#13
      Hint = 'Zu Control3'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 3
      Buddy = Control4
      OnClick = ControlClick
    end
    object Control4: TBenchControl
      Left = 20
      Top = 24
      Width = 121
      Height = 25
      Caption = 'Schalter 4 schließen'#13
      Hint = 'Zu Control4'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 4
      Buddy = Control5
    end
    object Control5: TBenchControl
      Left = 23
      Top = 26
      Width = 121
      Height = 25
      Caption = 'Schalter 5 schließen'#13
      Hint = 'Zu Control5'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 5
      Buddy = Control6
    end
    object Control6: TBenchControl
      Left = 26
      Top = 28
      Width = 121
      Height = 25
      Caption = 'Schalter 6 schließen'#13
      Hint = 'Zu Control6'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 6
      Buddy = Control7
      OnClick = ControlClick
    end
    object Control7: TBenchControl
      Left = 29
      Top = 30
      Width = 121
      Height = 25
      Caption = 'Schalter 7 schließen'#13
      Hint = 'Zu Control7'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 7
      Buddy = Control8
    end
    object Control8: TBenchControl
      Left = 32
      Top = 32
      Width = 121
      Height = 25
      Caption = 'Schalter 8 schließen'#13
      Hint = 'Zu Control8'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 8
      Buddy = Control9
    end
    object Control9: TBenchControl
      Left = 35
      Top = 34
      Width = 121
      Height = 25
      Caption = 'Schalter 9 schließen'#13
      Hint = 'Zu Control9'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 9
      Buddy = GroupBox1
      OnClick = ControlClick
    end
  end
  object GroupBox2: TBenchControl
    Left = 38
    Top = 36
    Width = 121
    Height = 25
    Caption = 'Schalter 10 schließen'#13
    Hint = 'Zu GroupBox2'
    Color = clBtnFace
    Font.Color = clLime
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Align = alNone
    ShowHint = True
    TabOrder = 10
    object Control11: TBenchControl
      Left = 41
      Top = 38
      Width = 121
      Height = 25
      Caption = 'Schalter 11 schließen'#13
      Hint = 'Zu Control11'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 11
      Buddy = Control12
    end
    object Control12: TBenchControl
      Left = 44
      Top = 40
      Width = 121
      Height = 25
      Caption = 'Schalter 12 schließen'#13
      Hint = 'Zu Control12'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 12
      Buddy = Control13
      OnClick = ControlClick
    end
    object Control13: TBenchControl
      Left = 47
      Top = 42
      Width = 121
      Height = 25
      Caption = 'Schalter 13 schließen'#13
      Hint = 'Zu Control13'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 13
      Buddy = Control14
    end
    object Control14: TBenchControl
      Left = 50
      Top = 44
      Width = 121
      Height = 25
      Caption = 'Schalter 14 schließen'#13
      Hint = 'Zu Control14'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 14
      Buddy = Control15
    end
    object Control15: TBenchControl
      Left = 53
      Top = 46
      Width = 121
      Height = 25
      Caption = 'Schalter 15 schließen'#13
      Hint = 'Zu Control15'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 15
      Buddy = Control16
      OnClick = ControlClick
    end
    object Control16: TBenchControl
      Left = 56
      Top = 48
      Width = 121
      Height = 25
      Caption = 'Schalter 16 schließen'#13
      Hint = 'Zu Control16'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 16
      Buddy = Control17
    end
    object Control17: TBenchControl
      Left = 59
      Top = 50
      Width = 121
      Height = 25
      Caption = 'Schalter 17 schließen'#13
      Hint = 'Zu Control17'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 17
      Buddy = Control18
    end
    object Control18: TBenchControl
      Left = 62
      Top = 52
      Width = 121
      Height = 25
      Caption = 'Schalter 18 schließen'#13
      Hint = 'Zu Control18'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 18
      Buddy = Control19
      OnClick = ControlClick
    end
    object Control19: TBenchControl
      Left = 65
      Top = 54
      Width = 121
      Height = 25
      Caption = 'Schalter 19 schließen'#13
      Hint = 'Zu Control19'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 19
      Buddy = GroupBox2
    end
  end
  object GroupBox3: TBenchControl
    Left = 68
    Top = 56
    Width = 121
    Height = 25
    Caption = 'Schalter 20 schließen'#13
    Hint = 'Zu GroupBox3'
    Color = clBtnFace
    Font.Color = clLime
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Align = alNone
    ShowHint = True
    TabOrder = 20
    object Control21: TBenchControl
      Left = 71
      Top = 58
      Width = 121
      Height = 25
      Caption = 'Schalter 21 schließen'#13
      Hint = 'Zu Control21'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 21
      Buddy = Control22
      OnClick = ControlClick
    end
    object Control22: TBenchControl
      Left = 74
      Top = 60
      Width = 121
      Height = 25
      Caption = 'Schalter 22 schließen'#13
      Hint = 'Zu Control22'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 22
      Buddy = Control23
    end
    object Control23: TBenchControl
      Left = 77
      Top = 62
      Width = 121
      Height = 25
      Caption = 'Schalter 23 schließen'#13
      Hint = 'Zu Control23'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 23
      Buddy = Control24
    end
    object Control24: TBenchControl
      Left = 80
      Top = 64
      Width = 121
      Height = 25
      Caption = 'Schalter 24 schließen'#13
      Hint = 'Zu Control24'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 24
      Buddy = Control25
      OnClick = ControlClick
    end
    object Control25: TBenchControl
      Left = 83
      Top = 66
      Width = 121
      Height = 25
      Caption = 'Schalter 25 schließen'#13
      Hint = 'Zu Control25'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 25
      Buddy = Control26
    end
    object Control26: TBenchControl
      Left = 86
      Top = 68
      Width = 121
      Height = 25
      Caption = 'Schalter 26 schließen'#13
      Hint = 'Zu Control26'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 26
      Buddy = Control27
    end
    object Control27: TBenchControl
      Left = 89
      Top = 70
      Width = 121
      Height = 25
      Caption = 'Schalter 27 schließen'#13
      Hint = 'Zu Control27'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 27
      Buddy = Control28
      OnClick = ControlClick
    end
    object Control28: TBenchControl
      Left = 92
      Top = 72
      Width = 121
      Height = 25
      Caption = 'Schalter 28 schließen'#13
      Hint = 'Zu Control28'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 28
      Buddy = Control29
    end
    object Control29: TBenchControl
      Left = 95
      Top = 74
      Width = 121
      Height = 25
      Caption = 'Schalter 29 schließen'#13
      Hint = 'Zu Control29'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 29
      Buddy = GroupBox3
    end
  end
  object GroupBox4: TBenchControl
    Left = 98
    Top = 76
    Width = 121
    Height = 25
    Caption = 'Schalter 30 schließen'#13
    Hint = 'Zu GroupBox4'
    Color = clBtnFace
    Font.Color = clLime
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Align = alNone
    ShowHint = True
    TabOrder = 30
    OnClick = ControlClick
    object Control31: TBenchControl
      Left = 101
      Top = 78
      Width = 121
      Height = 25
      Caption = 'Schalter 31 schließen'#13
      Hint = 'Zu Control31'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 31
      Buddy = Control32
    end
    object Control32: TBenchControl
      Left = 104
      Top = 80
      Width = 121
      Height = 25
      Caption = 'Schalter 32 schließen'#13
      Hint = 'Zu Control32'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 32
      Buddy = Control33
    end
    object Control33: TBenchControl
      Left = 107
      Top = 82
      Width = 121
      Height = 25
      Caption = 'Schalter 33 schließen'#13
      Hint = 'Zu Control33'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 33
      Buddy = Control34
      OnClick = ControlClick
    end
    object Control34: TBenchControl
      Left = 110
      Top = 84
      Width = 121
      Height = 25
      Caption = 'Schalter 34 schließen'#13
      Hint = 'Zu Control34'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 34
      Buddy = Control35
    end
    object Control35: TBenchControl
      Left = 113
      Top = 86
      Width = 121
      Height = 25
      Caption = 'Schalter 35 schließen'#13
      Hint = 'Zu Control35'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 35
      Buddy = Control36
    end
    object Control36: TBenchControl
      Left = 116
      Top = 88
      Width = 121
      Height = 25
      Caption = 'Schalter 36 schließen'#13
      Hint = 'Zu Control36'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 36
      Buddy = Control37
      OnClick = ControlClick
    end
    object Control37: TBenchControl
      Left = 119
      Top = 90
      Width = 121
      Height = 25
      Caption = 'Schalter 37 schließen'#13
      Hint = 'Zu Control37'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 37
      Buddy = Control38
    end
    object Control38: TBenchControl
      Left = 122
      Top = 92
      Width = 121
      Height = 25
      Caption = 'Schalter 38 schließen'#13
      Hint = 'Zu Control38'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 38
      Buddy = Control39
    end
    object Control39: TBenchControl
      Left = 125
      Top = 94
      Width = 121
      Height = 25
      Caption = 'Schalter 39 schließen'#13
      Hint = 'Zu Control39'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 39
      Buddy = GroupBox4
      OnClick = ControlClick
    end
  end
  object GroupBox5: TBenchControl
    Left = 128
    Top = 96
    Width = 121
    Height = 25
    Caption = 'Schalter 40 schließen'#13
    Hint = 'Zu GroupBox5'
    Color = clBtnFace
    Font.Color = clLime
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Align = alNone
    ShowHint = True
    TabOrder = 40
    object Control41: TBenchControl
      Left = 131
      Top = 98
      Width = 121
      Height = 25
      Caption = 'Schalter 41 schließen'#13
      Hint = 'Zu Control41'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 41
      Buddy = Control42
    end
    object Control42: TBenchControl
      Left = 134
      Top = 100
      Width = 121
      Height = 25
      Caption = 'Schalter 42 schließen'#13
      Hint = 'Zu Control42'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 42
      Buddy = Control43
      OnClick = ControlClick
    end
    object Control43: TBenchControl
      Left = 137
      Top = 102
      Width = 121
      Height = 25
      Caption = 'Schalter 43 schließen'#13
      Hint = 'Zu Control43'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 43
      Buddy = Control44
    end
    object Control44: TBenchControl
      Left = 140
      Top = 104
      Width = 121
      Height = 25
      Caption = 'Schalter 44 schließen'#13
      Hint = 'Zu Control44'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 44
      Buddy = Control45
    end
    object Control45: TBenchControl
      Left = 143
      Top = 106
      Width = 121
      Height = 25
      Caption = 'Schalter 45 schließen'#13
      Hint = 'Zu Control45'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 45
      Buddy = Control46
      OnClick = ControlClick
    end
    object Control46: TBenchControl
      Left = 146
      Top = 108
      Width = 121
      Height = 25
      Caption = 'Schalter 46 schließen'#13
      Hint = 'Zu Control46'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 46
      Buddy = Control47
    end
    object Control47: TBenchControl
      Left = 149
      Top = 110
      Width = 121
      Height = 25
      Caption = 'Schalter 47 schließen'#13
      Hint = 'Zu Control47'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 47
      Buddy = Control48
    end
    object Control48: TBenchControl
      Left = 152
      Top = 112
      Width = 121
      Height = 25
      Caption = 'Schalter 48 schließen'#13
      Hint = 'Zu Control48'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 48
      Buddy = Control49
      OnClick = ControlClick
    end
    object Control49: TBenchControl
      Left = 155
      Top = 114
      Width = 121
      Height = 25
      Caption = 'Schalter 49 schließen'#13
      Hint = 'Zu Control49'
      Color = clBtnFace
      Font.Color = clLime
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      Align = alNone
      ShowHint = True
      TabOrder = 49
      Buddy = GroupBox5
    end
  end
end
