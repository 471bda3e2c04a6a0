#pragma once

// The program the headless driver runs, linked into the driver's executable: it creates its
// forms, runs Application()->Run() and returns the exit code, as a program's main does. The
// demo provides it for `varuzev-script`; TestProgram.cpp provides a small one for the tests.
int QxProgramMain();
