#include "app/SoundLog.h"

#include <map>

namespace qx::script {

namespace {

struct Registry {
    std::map<int, SoundLogger> Loggers;
    int NextKey = 1;
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

} // namespace

int AddSoundLogger(SoundLogger logger) {
    Registry& r = TheRegistry();
    int key = r.NextKey++;
    r.Loggers.emplace(key, std::move(logger));
    return key;
}

void RemoveSoundLogger(int key) {
    TheRegistry().Loggers.erase(key);
}

void LogSound(const std::string& line) {
    // A copy: a logger may register or remove loggers while it runs.
    std::map<int, SoundLogger> loggers = TheRegistry().Loggers;
    for (auto& [key, logger] : loggers)
        if (logger) logger(line);
}

} // namespace qx::script
