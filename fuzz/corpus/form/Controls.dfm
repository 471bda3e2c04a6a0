object TestForm: TTestForm
  Left = 40
  Top = 30
  BorderStyle = bsDialog
  Caption = 'Steuerelemente'
  ClientHeight = 140
  ClientWidth = 240
  Font.Color = clMaroon
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  ActiveControl = Edit1
  OnCreate = FormCreate
  Visible = True
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 120
    Height = 60
    BevelInner = bvLowered
    Caption = 'Feld'
    TabOrder = 0
    object Button1: TBitBtn
      Left = 4
      Top = 4
      Width = 60
      Height = 24
      Caption = '&OK'
      TabOrder = 0
      OnClick = ButtonClick
      Glyph.Data = {
        46000000424D4600000000000000360000002800000002000000020000000100
        18000000000010000000130B0000130B000000000000000000000000FF00FF00
        0000FF0000FFFFFF0000}
    end
  end
  object Label1: TLabel
    Left = 8
    Top = 72
    Width = 40
    Height = 13
    Caption = '&Name'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 56
    Top = 72
    Width = 80
    Height = 20
    MaxLength = 8
    Text = 'Gr'#246#223'e'
    TabOrder = 1
  end
  object Memo1: TMemo
    Left = 140
    Top = 8
    Width = 90
    Height = 60
    Lines.Strings = (
      'Eins'
      'Zwei')
    TabOrder = 2
  end
  object ListBox1: TListBox
    Left = 140
    Top = 72
    Width = 90
    Height = 40
    Items.Strings = (
      'a'
      'b')
    TabOrder = 3
  end
  object ScrollBar1: TScrollBar
    Left = 8
    Top = 100
    Width = 120
    Height = 16
    Max = 10
    Position = 3
    TabOrder = 4
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 120
    Width = 90
    Height = 17
    Caption = 'Ja'
    State = cbChecked
    TabOrder = 5
  end
  object Timer1: TTimer
    Interval = 250
    OnTimer = Timer1Timer
  end
  object Thing1: TTestThing
    Buddy = Edit1
  end
  object Thing2: TTestPanel
    Partner = Thing1
  end
  object Extra: TTestThing
    OnPing = ThingPing
  end
end
