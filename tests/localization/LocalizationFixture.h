#pragma once
// A world, a fresh player record in a scratch data folder and a fixed device language, so the
// suites never touch the user's own save. Tables of made-up rows can replace the shipped ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Resources.h"
#include "engine/scene/World.h"
#include "game/config/LocalizationManager.h"
#include "game/core/GlobalConfig.h"
#include "game/data/UserDataManager.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestSupport.h"

namespace localization_test {

inline const char* const kColumns[GlobalConfig::LanguageMax] = {"SimplifiedChinese",
                                                                "TraditionalChinese",
                                                                "English",
                                                                "Japanese",
                                                                "Russian",
                                                                "Korean",
                                                                "German",
                                                                "French",
                                                                "Portuguese",
                                                                "Spanish",
                                                                "Hindi",
                                                                "Indonesian"};

class LocalizationTest : public testing_support::GameTest {
protected:
    void SetUp() override { engine::Application::SetSystemLanguageOverride(engine::SystemLanguage::English); }

    LocalizationManager& Manager() { return LocalizationManager::Instance(); }

    // Reads the player record back from the save file, as the next start would.
    static int32_t SavedLanguage() {
        UserDataManager::ResetForTests();
        return UserDataManager::Instance().Load().language();
    }

    // Replaces the shipped language table with LanguageKeyMax rows: row n has the key "key<n>"
    // and the text "<column> <n>" in each column. edit may change a row's JSON; an edit that
    // returns false leaves that row's file out.
    void UseMadeUpTable(const std::function<bool(int, nlohmann::json&)>& edit = {}) {
        const auto folder = contentDir.path() / "Configs" / "ConfLanguageData";
        std::filesystem::create_directories(folder);
        for (int id = 1; id <= GlobalConfig::LanguageKeyMax; ++id) {
            nlohmann::json row = {{"ID", id}, {"Key", "key" + std::to_string(id)}};
            for (const char* column : kColumns) row[column] = std::string(column) + " " + std::to_string(id);
            if (edit && !edit(id, row)) continue;
            std::ofstream(folder / ("ConfLanguageData" + std::to_string(id) + ".json")) << row.dump();
        }
        UseScratchContent();
    }
};

}  // namespace localization_test
