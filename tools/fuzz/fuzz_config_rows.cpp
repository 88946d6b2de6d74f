// Fuzz target for the config row reader: any text as a row of every table. A ConfigError is the
// expected refusal; a crash, a sanitizer report, a hang or another exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/config/ConfCropData.h"
#include "game/config/ConfLanguageData.h"
#include "game/config/ConfLevelData.h"
#include "game/config/ConfProductData.h"
#include "game/config/ConfRechargeData.h"
#include "game/config/ConfUnlockData.h"
#include "game/config/ConfigReader.h"

namespace {

template <class T>
void Try(const std::string& text) {
    try {
        ParseConfigRow<T>("fuzz", text);
    } catch (const ConfigError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Try<ConfCropData>(text);
    Try<ConfLevelData>(text);
    Try<ConfProductData>(text);
    Try<ConfRechargeData>(text);
    Try<ConfUnlockData>(text);
    Try<ConfLanguageData>(text);
    return 0;
}
