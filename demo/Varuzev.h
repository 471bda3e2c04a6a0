#pragma once

// The program VARUZEV: creates the main window from its form description and runs the
// message loop until it closes. The window system must be running (on the desktop or headless).
int VaruzevMain();

// Registers the classes the demo's form descriptions name (done by VaruzevMain).
void RegisterDemoClasses();
