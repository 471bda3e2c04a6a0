// VARUZEV: on the user's desktop, or headless with --script FILE.
#include "app/RunProgram.h"
#include "demo/Varuzev.h"

QX_PROGRAM_MAIN(VaruzevMain)
