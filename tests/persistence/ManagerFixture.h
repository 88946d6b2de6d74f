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
    std::filesystem::path Kept() const { return dir.path() / "Profile.dat.unreadable"; }

    // The record the save file holds now.
    UserData FileRecord() const {
        auto graph = Tovrel::GameEngine::Libs::DataStore::FileIOHelper::Instance().ReadFile(File().string());
        if (!graph) throw std::runtime_error("the save file is empty");
        return UserDataGraph::FromGraph(*graph);
    }

    bool Logged(const std::string& text) const { return log.Contains("[UserData]: " + text); }

    testing_support::TempDir& dir = dataDir;
    testing_support::LogCapture log;
};

}  // namespace persistence_test
