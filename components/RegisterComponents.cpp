#include "components/RegisterComponents.h"

#include "components/QxAnim.h"
#include "components/QxPanel.h"
#include "components/Qxbibtn.h"
#include "ui/RegisterClasses.h"

namespace qx {

void RegisterComponentClasses() {
    RegisterFrameworkClasses();
    RegisterClasses({
        &TQxPanel::StaticClassInfo(),
        &TQxBiBtn::StaticClassInfo(),
        &TQxAnimate::StaticClassInfo(),
    });
}

} // namespace qx
