// The demo as the program of the headless driver varuzev-script: the driver depends on the
// demo, never the demo on the driver.
#include "app/Program.h"
#include "demo/Varuzev.h"

int QxProgramMain() {
    return VaruzevMain();
}
