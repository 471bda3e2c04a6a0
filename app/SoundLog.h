#pragma once

#include <functional>
#include <string>

namespace qx::script {

// Where the sound service reports what it plays ("play WALK.WAV", "stop"), so that the
// headless driver can log it with the virtual time. Loggers come and go with the runs that
// registered them; with none registered a report goes nowhere.
using SoundLogger = std::function<void(const std::string& line)>;

// Returns a key for RemoveSoundLogger.
int AddSoundLogger(SoundLogger logger);
void RemoveSoundLogger(int key);
// Hands the line (UTF-8) to every registered logger, oldest first.
void LogSound(const std::string& line);

} // namespace qx::script
