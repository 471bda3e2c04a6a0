// The program as the headless driver runs it (lists-script).
#include "Lists.h"
#include "tools/varuzev-script/Program.h"

int QxProgramMain() {
    return qx::ListsMain();
}
