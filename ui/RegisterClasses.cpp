#include "ui/RegisterClasses.h"

#include "ui/BitBtn.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ColorDialog.h"
#include "ui/CustomControl.h"
#include "ui/CustomPanel.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/FileCtrls.h"
#include "ui/FontDialog.h"
#include "ui/Form.h"
#include "ui/GraphicControl.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/ScrollBar.h"
#include "ui/SpeedButton.h"
#include "ui/Timer.h"

namespace qx {

// Registering a class again is a no-op, so this can run before every form that is read. The
// abstract classes are there too, so that a description naming one says so instead of not
// finding it.
void RegisterFrameworkClasses() {
    RegisterClasses({&TControl::StaticClassInfo(),        &TWinControl::StaticClassInfo(),
                     &TGraphicControl::StaticClassInfo(), &TCustomControl::StaticClassInfo(),
                     &TTimer::StaticClassInfo(),          &TForm::StaticClassInfo(),
                     &TCustomPanel::StaticClassInfo(),    &TPanel::StaticClassInfo(),
                     &TGroupBox::StaticClassInfo(),       &TButton::StaticClassInfo(),
                     &TBitBtn::StaticClassInfo(),         &TLabel::StaticClassInfo(),
                     &TScrollBar::StaticClassInfo(),      &TCheckBox::StaticClassInfo(),
                     &TMemo::StaticClassInfo(),           &TSpeedButton::StaticClassInfo(),
                     &TEdit::StaticClassInfo(),           &TCustomListBox::StaticClassInfo(),
                     &TListBox::StaticClassInfo(),        &TDirectoryListBox::StaticClassInfo(),
                     &TFileListBox::StaticClassInfo(),    &TCommonDialog::StaticClassInfo(),
                     &TOpenDialog::StaticClassInfo(),     &TColorDialog::StaticClassInfo(),
                     &TFontDialog::StaticClassInfo(),     &TMenu::StaticClassInfo(),
                     &TMainMenu::StaticClassInfo(),       &TPopupMenu::StaticClassInfo(),
                     &TMenuItem::StaticClassInfo()});
}

} // namespace qx
