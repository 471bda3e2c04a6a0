// The demo as the program of the headless driver varuzev-script.
#include "demo/Varuzev.h"
#include "tools/varuzev-script/Program.h"

int QxProgramMain() {
    return VaruzevMain();
}
