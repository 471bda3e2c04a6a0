#include "tools/varuzev-script/DriverMain.h"
#include "tools/varuzev-script/Program.h"

#include <iostream>

int main(int argc, char** argv) {
    return qx::script::DriverMain(
        argc, argv, [] { return QxProgramMain(); }, std::cout, std::cerr);
}
