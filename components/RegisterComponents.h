#pragma once

// Registers the pack's controls for the form reader (with the framework's classes). A new
// control of the pack adds itself here.
namespace qx {
void RegisterComponentClasses();
}
