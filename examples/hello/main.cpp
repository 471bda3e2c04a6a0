// The program: on the desktop, or headless through the driver with --script FILE.
#include "Hello.h"

#include "app/RunProgram.h"

QX_PROGRAM_MAIN(qx::HelloMain)
