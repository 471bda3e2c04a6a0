#include "demo/Varuzev.h"

#include "components/RegisterComponents.h"
#include "demo/Anim.h"
#include "demo/Extra.h"
#include "demo/Main.h"
#include "demo/Picbox.h"
#include "rtl/Drives.h"
#include "ui/Application.h"
#include "ui/Icon.h"

#include <filesystem>
#include <string>

namespace {

// An installed demo keeps its drive folder in share/qxtools beside its bin folder; one run from
// the build tree takes the folder in the sources.
std::string DemoDriveFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path installed = exe.parent_path() / ".." / "share" / "qxtools" / "drive";
        if (fs::is_directory(installed, error)) return installed.lexically_normal().string();
    }
    return QX_DEMO_DRIVE;
}

} // namespace

void RegisterDemoClasses() {
    using namespace qx;
    RegisterComponentClasses();
    RegisterClasses({&TfrmMain::StaticClassInfo(), &TfrmQxAnim::StaticClassInfo(),
                     &TfrmQxPicBox::StaticClassInfo(), &TfrmSonstiges::StaticClassInfo()});
}

int VaruzevMain() {
    using namespace qx;
    // Drive C: is the demo's own data folder unless the one who starts it named another.
    if (!DriveCNamed()) SetDriveRoot("C", DemoDriveFolder());
    RegisterDemoClasses();
    Application()->CreateForm(frmMain);
    if (auto icon = LoadIconResource("MAINICON")) frmMain->SetIcon(icon);
    Application()->Run();
    return 0;
}
