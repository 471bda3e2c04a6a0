object TestForm: TTestForm
  Left = 200
  Caption = 'Gr'#246#223'e und Schließen'
  object Thing1: TTestThing
    Count = 7
    Flag = True
    Style = tsThree
    Options = [toA, toC]
    Text = 'It''s ' +
      'joined'#33
    Color = clBtnFace
    Ratio = 1.5
    Small = -$1F
    Sub.Height = -13
    Sub.Name = 'System'
    Lines = (
      'Eine Bitmap, die aus '
      'mehreren ')
    Data = {
      0A1B2c
      FF}
    Buddy = Thing3
    OnPing = ThingPing
    object Thing2: TTestPanel
      Count = 2
      Buddy = TestForm
      object Thing3: TTestPanel
        Text = 'innen'
      end
    end
  end
  object Extra: TTestThing
    Color = 255
    OnPing = ThingPing
  end
end
