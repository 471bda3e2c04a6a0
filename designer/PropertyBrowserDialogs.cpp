// The inspector's editors that open a dialog: colour, font, picture, string list.

#include "designer/PropertyBrowser.h"
#include "designer/StringsEditor.h"
#include "rtl/Strings.h"
#include "ui/Bitmap.h"
#include "ui/ColorDialog.h"
#include "ui/Dialogs.h"
#include "ui/Font.h"
#include "ui/FontDialog.h"

namespace qx {

namespace {

constexpr const char* PictureFilter = "Bitmaps (*.bmp)|*.BMP|All files (*.*)|*.*";

} // namespace

void TPropertyBrowser::OpenDialog() {
    if (FItemIndex < 0 || FSelection.empty()) return;
    // A copy, not a reference into FRows: the editors go on reading the row after a dialog has
    // run, and a reference would dangle if the rows were rebuilt meanwhile.
    const TRow row = FRows[std::size_t(FItemIndex)];
    switch (row.Kind) {
    case TEditorKind::Color: EditColor(row); break;
    case TEditorKind::Font: EditFont(row); break;
    case TEditorKind::Picture: EditPicture(row); break;
    case TEditorKind::Strings: EditStrings(row); break;
    default: break;
    }
}

void TPropertyBrowser::EditColor(const TRow& row) {
    const TPropRef ref = ResolveProperty(*FSelection.front(), row.Path);
    if (!ref || !row.Prop->Writable) return;
    TColorDialog dialog(nullptr);
    // The first selected component supplies the starting colour, also where the selection
    // disagrees.
    dialog.SetColor(TColor(ref.Prop->GetOrd(*ref.Object)));
    if (!dialog.Execute()) return;
    const String text = ColorText(dialog.Color());
    // With Known false the components disagree, so the chosen colour is applied even when it
    // equals the one the dialog began with.
    if (!row.Known || text != row.Value) Modify(row.Path, text);
}

void TPropertyBrowser::EditFont(const TRow& row) {
    const TPropRef ref = ResolveProperty(*FSelection.front(), row.Path);
    if (!ref) return;
    const auto* font = dynamic_cast<const TFont*>(ref.Prop->GetObject(*ref.Object));
    if (!font) return;
    TFontDialog dialog(nullptr);
    dialog.SetFont(font);
    if (!dialog.Execute()) return;
    // Each part the dialog changed is one change, applied to every selected component.
    const TFont& chosen = *dialog.Font();
    for (const char* part : {"Name", "Height", "Style", "Color"}) {
        const String path = row.Path + "." + part;
        const String text = ValueText(chosen, part);
        // The components are read again for each part, and a part is sent when at least one
        // differs. With heights -11 and -13 and -11 chosen, Height is sent; a Name they already
        // share is skipped.
        bool same = true;
        for (TComponent* c : FSelection)
            same = same && ValueText(*c, path) == text;
        // A refused part ends the loop; parts applied before it stay applied.
        if (!same && !Modify(path, text)) return;
    }
}

void TPropertyBrowser::EditPicture(const TRow& row) {
    TOpenDialog dialog(nullptr);
    dialog.SetFilter(PictureFilter);
    dialog.SetDefaultExt("BMP");
    dialog.SetOptions(ofFileMustExist | ofHideReadOnly);
    dialog.SetTitle("Load picture");
    if (!dialog.Execute()) return;
    TBitmap picture;
    try {
        picture.LoadFromFile(dialog.FileName());
    } catch (const Exception& e) {
        Refuse(e.Message());
        return;
    }
    // The change goes to the inner property: a row Glyph is set through Glyph.Data, with the bytes
    // as hex between braces.
    Modify(row.Path + "." + InnerPropertyName(row.Kind), BinaryText(picture.Data()));
}

void TPropertyBrowser::ClearPicture() {
    if (FItemIndex < 0) return;
    const TRow row = FRows[std::size_t(FItemIndex)];
    // An agreed value at its default needs no change; where the components disagree, the empty
    // data "{}" is still sent.
    if (row.Kind != TEditorKind::Picture || (row.Known && row.Default)) return;
    Modify(row.Path + "." + InnerPropertyName(row.Kind), BinaryText({}));
}

void TPropertyBrowser::EditStrings(const TRow& row) {
    // The row's own property is the list object, so the lines are read through its inner one, as
    // in Items.Strings.
    const TPropRef ref =
        ResolveProperty(*FSelection.front(), row.Path + "." + InnerPropertyName(row.Kind));
    if (!ref || !ref.Prop->Readable) return;
    std::vector<String> lines = ref.Prop->GetStrings(*ref.Object);
    if (!TStringsEditor::Execute(lines, "String list editor")) return;
    const String text = StringsText(lines);
    if (!row.Known || text != row.Value) Modify(row.Path + "." + InnerPropertyName(row.Kind), text);
}

} // namespace qx
