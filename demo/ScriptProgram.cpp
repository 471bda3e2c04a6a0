// The demo as the program of the headless driver varuzev-script.
#include "demo/Varuzev.h"
#include "app/Program.h"

int QxProgramMain() {
    return VaruzevMain();
}
