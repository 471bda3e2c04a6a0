object TestLoadDialog: TTestLoadDialog
  Left = 40
  Top = 30
  BorderStyle = bsDialog
  Caption = 'Dialog'
  ClientHeight = 120
  ClientWidth = 240
  OnCreate = FormCreate
  OnShow = FormShow
  Visible = True
end
