object TestLoadDialog: TTestLoadDialog
  Caption = 'Bild'
  object Button1: TBitBtn
    Caption = 'OK'
    Glyph.Data = {
      0800000042
      4D00000000000000}
  end
end
