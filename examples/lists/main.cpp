// The program: on the desktop, or headless through the driver with --script FILE.
#include "Lists.h"

#include "app/RunProgram.h"

QX_PROGRAM_MAIN(qx::ListsMain)
