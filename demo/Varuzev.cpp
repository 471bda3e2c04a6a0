#include "demo/Varuzev.h"

#include "components/RegisterComponents.h"
#include "demo/Anim.h"
#include "demo/Extra.h"
#include "demo/Main.h"
#include "rtl/Drives.h"
#include "ui/Application.h"
#include "ui/Icon.h"

void RegisterDemoClasses() {
    using namespace qx;
    RegisterComponentClasses();
    RegisterClasses({&TfrmMain::StaticClassInfo(), &TfrmQxAnim::StaticClassInfo(),
                     &TfrmSonstiges::StaticClassInfo()});
}

int VaruzevMain() {
    using namespace qx;
    // Drive C: is the demo's own data folder unless the one who starts it named another.
    if (DriveRoot('C').empty()) SetDriveRoot("C", QX_DEMO_DRIVE);
    RegisterDemoClasses();
    Application()->CreateForm(frmMain);
    if (auto icon = LoadIconResource("MAINICON")) frmMain->SetIcon(icon);
    Application()->Run();
    return 0;
}
