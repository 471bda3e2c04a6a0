/*
 * Brings up the demo's main window: classes registered first, then the form created, shown and its
 * messages pumped.
 */
#include "DemoFixture.h"

#include "demo/Varuzev.h"

namespace qx::test {

void DemoTest::ShowMain() {
    RegisterDemoClasses();
    Application()->CreateForm(frmMain);
    frmMain->Show();
    Pump();
}

} // namespace qx::test
