#include "ui/RegisterClasses.h"

#include "ui/CustomControl.h"
#include "ui/Form.h"
#include "ui/GraphicControl.h"
#include "ui/Timer.h"

namespace qx {

// Registering a class again is a no-op, so this can run before every form that is read.
void RegisterFrameworkClasses() {
    RegisterClasses({&TControl::StaticClassInfo(), &TWinControl::StaticClassInfo(),
                     &TGraphicControl::StaticClassInfo(), &TCustomControl::StaticClassInfo(),
                     &TTimer::StaticClassInfo(), &TForm::StaticClassInfo()});
}

} // namespace qx
