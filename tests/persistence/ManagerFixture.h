#pragma once
// A fresh record manager over a scratch data folder, with the log captured.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestBytes.h"
#include "engine/app/Application.h"
#include "game/data/FileIOHelper.h"
#include "game/data/UserDataGraph.h"
#include "game/data/UserDataManager.h"
#include "support/GameTest.h"
#include "support/TestSupport.h"

namespace persistence_test {

class ManagerTest : public testing_support::GameTest {
protected:
    ManagerTest() : GameTest(testing_support::Record::NotLoaded) {}

    static UserDataManager& Manager() { return UserDataManager::Instance(); }
    std::filesystem::path File() const { return dir.path() / "Profile.dat"; }
    // The n-th copy of an unreadable save kept beside it.
    std::filesystem::path Kept(int n = 1) const { return dir.path() / ("Profile.dat.unreadable." + std::to_string(n)); }

    // The save file's bytes once every save handed to the writer is on disk.
    Bytes SavedBytes() const {
        Manager().WaitForSaves();
        return ReadAll(File());
    }

    // The record the save file holds once every save handed to the writer is on disk.
    UserData FileRecord() const {
        Manager().WaitForSaves();
        return FileRecordNow();
    }

    // The record the save file holds at this moment.
    UserData FileRecordNow() const {
        auto graph = Tovrel::GameEngine::Libs::DataStore::FileIOHelper::Instance().ReadFile(File().string());
        if (!graph) throw std::runtime_error("the save file is empty");
        return UserDataGraph::FromGraph(*graph);
    }

    bool Logged(const std::string& text) const { return log.Contains("[UserData]: " + text); }

    testing_support::TempDir& dir = dataDir;
    testing_support::LogCapture log;
};

}  // namespace persistence_test
