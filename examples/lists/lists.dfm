object frmLists: TfrmLists
  Left = 40
  Top = 30
  Width = 400
  Height = 300
  Caption = 'Listen'
  Menu = mnuMain
  Visible = True
  object lblLeft: TLabel
    Left = 8
    Top = 6
    Width = 60
    Height = 16
    Caption = 'Vorrat'
  end
  object lblRight: TLabel
    Left = 200
    Top = 6
    Width = 60
    Height = 16
    Caption = 'Korb'
  end
  object lstLeft: TListBox
    Left = 8
    Top = 24
    Width = 176
    Height = 180
    Items.Strings = (
      'Apfel'
      'Birne'
      'Kirsche'
      'Pflaume'
      'Quitte')
    PopupMenu = mnuList
    Sorted = True
    TabOrder = 0
    OnDragDrop = lstDragDrop
    OnDragOver = lstDragOver
    OnMouseDown = lstMouseDown
  end
  object lstRight: TListBox
    Left = 200
    Top = 24
    Width = 176
    Height = 180
    PopupMenu = mnuList
    Sorted = True
    TabOrder = 1
    OnDragDrop = lstDragDrop
    OnDragOver = lstDragOver
    OnMouseDown = lstMouseDown
  end
  object lblStatus: TLabel
    Left = 8
    Top = 212
    Width = 368
    Height = 16
    Caption = 'Ziehen Sie Eintr'#228'ge von einer Liste in die andere.'
  end
  object mnuMain: TMainMenu
    object mnuFile: TMenuItem
      Caption = '&Datei'
      object mnuNew: TMenuItem
        Caption = '&Neu'
        ShortCut = 16462
        OnClick = mnuNewClick
      end
      object mnuSep1: TMenuItem
        Caption = '-'
      end
      object mnuExit: TMenuItem
        Caption = '&Beenden'
        OnClick = mnuExitClick
      end
    end
    object mnuEdit: TMenuItem
      Caption = '&Bearbeiten'
      object mnuToRight: TMenuItem
        Caption = 'Nach &rechts'
        ShortCut = 16466
        OnClick = mnuToRightClick
      end
      object mnuToLeft: TMenuItem
        Caption = 'Nach &links'
        ShortCut = 16460
        OnClick = mnuToLeftClick
      end
      object mnuSep2: TMenuItem
        Caption = '-'
      end
      object mnuSorted: TMenuItem
        Caption = '&Sortiert'
        Checked = True
        OnClick = mnuSortedClick
      end
      object mnuPaste: TMenuItem
        Caption = '&Einf'#252'gen'
        Enabled = False
        ShortCut = 16470
      end
      object mnuAll: TMenuItem
        Caption = '&Alle'
        object mnuAllRight: TMenuItem
          Caption = 'nach &rechts'
          OnClick = mnuAllRightClick
        end
        object mnuAllLeft: TMenuItem
          Caption = 'nach &links'
          OnClick = mnuAllLeftClick
        end
      end
    end
  end
  object mnuList: TPopupMenu
    object mnuClear: TMenuItem
      Caption = '&Leeren'
      OnClick = mnuClearClick
    end
  end
end
