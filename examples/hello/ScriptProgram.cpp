// The program as the headless driver runs it (hello-script).
#include "Hello.h"
#include "tools/varuzev-script/Program.h"

int QxProgramMain() {
    return qx::HelloMain();
}
