/*
 * Registers the pack's eight control classes after the framework's own. A form description can
 * name one of these controls once this has run, so the demo calls it before it creates its main
 * window.
 */
#include "components/RegisterComponents.h"

#include "components/Qx3dlbl.h"
#include "components/QxAnim.h"
#include "components/QxGauge.h"
#include "components/QxGrabBar.h"
#include "components/QxPanel.h"
#include "components/QxPicBox.h"
#include "components/QxWAV.h"
#include "components/Qxbibtn.h"
#include "ui/RegisterClasses.h"

namespace qx {

void RegisterComponentClasses() {
    RegisterFrameworkClasses();
    RegisterClasses({
        &TQxPanel::StaticClassInfo(),
        &TQxBiBtn::StaticClassInfo(),
        &TQxWAV::StaticClassInfo(),
        &TQxGauge::StaticClassInfo(),
        &TQxGrabBar::StaticClassInfo(),
        &TQx3dLabel::StaticClassInfo(),
        &TQxAnimate::StaticClassInfo(),
        &TQxPicBox::StaticClassInfo(),
    });
}

} // namespace qx
