/*
 * Runs the linked-in QxProgramMain through DriverMain, using the standard streams.
 */
#include "app/DriverMain.h"
#include "app/Program.h"

#include <iostream>

int main(int argc, char** argv) {
    return qx::script::DriverMain(
        argc, argv, [] { return QxProgramMain(); }, std::cout, std::cerr);
}
