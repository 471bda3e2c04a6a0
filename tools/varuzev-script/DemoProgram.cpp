// The demo as the program of the headless driver varuzev-script: the driver depends on the
// demo, never the demo on the driver.
#include "demo/Varuzev.h"
#include "app/Program.h"

int QxProgramMain() {
    return VaruzevMain();
}
