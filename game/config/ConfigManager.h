#pragma once
// Turns config rows into records: ConfigManager::Instance().LoadConfigData<ConfCropData>(3).
// There is no cache and no index; every call reads and parses its row afresh and returns a new
// record, which the caller keeps as long as it needs. A missing or malformed row throws
// ConfigError naming the resource and the member.
#include <cstdint>

#include "game/config/ConfigReader.h"
#include "game/core/MonoSingleton.h"

class ConfigManager : public MonoSingleton<ConfigManager> {
public:
    template <class T>
    T LoadConfigData(int32_t ID) {
        return ReadConfigRow<T>(ID);
    }
};
