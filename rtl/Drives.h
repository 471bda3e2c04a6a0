#pragma once

#include "rtl/Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace qx {

// DOS drives mapped onto host folders, with the DOS notion of a current drive and a current
// folder per drive. Drive C: is DefaultDriveFolder() until SetDriveRoot names another; no other
// drive exists until SetDriveRoot names its folder; the current drive is C. The table is
// process-wide and meant for the one UI thread.

// The environment variable that names drive C:'s folder for a program that names none itself.
inline constexpr const char* DriveFolderVariable = "QX_DRIVE_C";
// The folder QX_DRIVE_C names, else the working folder.
std::string DefaultDriveFolder();
// The table as at the start: C: on DefaultDriveFolder() and current, no other drive.
void ResetDrives();
// Drive C: alone back on DefaultDriveFolder(), unnamed, at its root.
void ResetDriveC();
// Whether drive C: was named, by SetDriveRoot or by QX_DRIVE_C, rather than left on the working
// folder: a program with a data folder of its own (the demo's) uses it only then.
bool DriveCNamed();

// drive: "C", "c" or "C:". An empty hostFolder removes the drive. The drive's current folder
// goes back to its root.
void SetDriveRoot(std::string_view drive, const std::string& hostFolder);
// The host folder of a drive letter ('C'), empty when the drive does not exist.
std::string DriveRoot(char drive);
// 'C'..'Z' (or 'A', 'B').
char CurrentDrive();

// "C:\DEVKIT" (the root is "C:\"), with the host's spelling of each folder.
String GetCurrentDir();
// The current folder of one drive, drive-relative: "\" or "\DEVKIT".
String CurrentDirOf(char drive);
// Changes the current folder (and, when the name holds a drive, the current drive).
// ChDir raises EInOutError (3 path not found, 15 invalid drive, 123 invalid name); SetCurrentDir
// reports failure as false.
void ChDir(std::string_view dir);
bool SetCurrentDir(std::string_view dir);
bool CreateDir(std::string_view dir);
bool RemoveDir(std::string_view dir);

// The full DOS name ("C:\DEVKIT\WALK.WAV"): drive and current folder filled in, "/" turned into
// "\", "." and ".." resolved textually, never above the root. Keeps the case as written and a
// trailing "\". Does not look at the disk.
String ExpandFileName(std::string_view fileName);

// A DOS name taken apart: the drive and the folder components from the root, "." and ".."
// resolved. Components are checked for forbidden characters ("*" and "?" are left to the
// caller); Error is 15 for a drive that is not a letter, 123 for an invalid component.
struct TDosName {
    int Error = 0;
    char Drive = 0;
    std::vector<String> Parts; // the last one is the name when EndsWithName
    bool EndsWithName = false; // the text ended with a name, not with "", "." or ".."
    bool TrailingSep = false;  // the text ended with "" or "/"
};
TDosName SplitDosName(std::string_view fileName);
// A name one component may have: at most 255 characters, none of the forbidden ones ("*" and
// "?" and the separators are left to the caller).
bool ValidComponent(std::string_view s);

} // namespace qx
