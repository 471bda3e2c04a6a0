// The picture browser: on the desktop, or headless through the driver with --script FILE.
#include "PicView.h"

#include "app/RunProgram.h"

QX_PROGRAM_MAIN(qx::PicViewMain)
