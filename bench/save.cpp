// Cost of the write-through save: every collected coin rewrites the whole encrypted file, so one
// save must stay far below a frame (16.67 ms). Measured whole and in its parts: building the
// object graph, serializing it, enciphering it, and the crash-safe write (temporary file, flush to
// disk, rename) against a plain overwrite without flushing. The read path at start-up for scale.
#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/app/Application.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "game/core/GlobalConfig.h"
#include "game/data/DesEncryption.h"
#include "game/data/SafeFile.h"
#include "game/data/UserDataGraph.h"
#include "game/data/UserDataManager.h"
#include "tests/support/TestSupport.h"

namespace {

namespace DataStore = Tovrel::GameEngine::Libs::DataStore;

// A record well into a game: every list filled, a few pads part paid.
UserData PlayedRecord() {
    UserData data;
    data.coin(48230);
    data.diamond(35);
    data.musicEnable(true);
    data.effectEnable(true);
    data.language(2);
    data.fruitCounts(std::vector<int32_t>(6, 0));
    data.unlockedArea(23);
    data.guideIndex(41);
    data.unlockedEmployee(std::vector<int32_t>{3, 2, 1, 0});
    data.levelList(std::vector<int32_t>{4, 3, 5});
    data.levelADCountList(std::vector<int32_t>{1, 0, 2});
    data.lastLoginTime(1766400000);
    data.coinData(std::vector<AreaCoinData>{{24, 0, 340}, {2, 1, 120}, {3, 1, 60}});
    data.unlockCount(21);
    return data;
}

// The main thread's cost of one save: with the argument 0 the save is written before AddCoin
// returns (as it once was); with 1 it is handed to the background writer. The writes the
// background skipped (a newer record replaced a waiting one) are counted.
void BM_WriteThroughSave(benchmark::State& state) {
    testing_support::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    UserDataManager::ResetForTests();
    UserDataManager& manager = UserDataManager::Instance();
    manager.SetBackgroundSaving(state.range(0) != 0);
    manager.Load();
    manager.userData(PlayedRecord());
    for (auto _ : state) manager.AddCoin(10);  // one collected coin
    manager.WaitForSaves();                    // after the timed loop
    UserDataManager::ResetForTests();
}
BENCHMARK(BM_WriteThroughSave)->ArgName("background")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BuildGraph(benchmark::State& state) {
    const UserData data = PlayedRecord();
    for (auto _ : state) benchmark::DoNotOptimize(UserDataGraph::ToGraph(data));
}
BENCHMARK(BM_BuildGraph)->Unit(benchmark::kMicrosecond);

void BM_Serialize(benchmark::State& state) {
    const engine::nrbf::Document graph = UserDataGraph::ToGraph(PlayedRecord());
    const engine::nrbf::Writer writer;
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        buffer.clear();
        writer.WriteTo(graph, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMicrosecond);

void BM_Encipher(benchmark::State& state) {
    const auto plain = engine::nrbf::Writer().Write(UserDataGraph::ToGraph(PlayedRecord()));
    const DataStore::DesEncryption cipher(GlobalConfig::DesKey());
    for (auto _ : state) benchmark::DoNotOptimize(cipher.Encrypt(plain));
}
BENCHMARK(BM_Encipher)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> SealedRecord() {
    return DataStore::DesEncryption(GlobalConfig::DesKey())
        .Encrypt(engine::nrbf::Writer().Write(UserDataGraph::ToGraph(PlayedRecord())));
}

void BM_CrashSafeWrite(benchmark::State& state) {
    testing_support::TempDir dir;
    const auto sealed = SealedRecord();
    const auto path = dir.path() / "Profile.dat";
    for (auto _ : state) DataStore::WriteFileAtomically(path, sealed);
}
BENCHMARK(BM_CrashSafeWrite)->Unit(benchmark::kMicrosecond);

// What the write would cost without the temporary file and the flushes, for comparison.
void BM_PlainOverwrite(benchmark::State& state) {
    testing_support::TempDir dir;
    const auto sealed = SealedRecord();
    const auto path = dir.path() / "Profile.dat";
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(sealed.data()), static_cast<std::streamsize>(sealed.size()));
    }
}
BENCHMARK(BM_PlainOverwrite)->Unit(benchmark::kMicrosecond);

void BM_ReadAtStartUp(benchmark::State& state) {
    testing_support::TempDir dir;
    const auto path = dir.path() / "Profile.dat";
    DataStore::WriteFileAtomically(path, SealedRecord());
    const DataStore::DesEncryption cipher(GlobalConfig::DesKey());
    for (auto _ : state) {
        const auto graph = engine::nrbf::Read(cipher.Decrypt(DataStore::ReadWholeFile(path)));
        benchmark::DoNotOptimize(UserDataGraph::FromGraph(graph));
    }
}
BENCHMARK(BM_ReadAtStartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
