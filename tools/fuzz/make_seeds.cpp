// Writes seed inputs for fuzz_save_reader: the streams of a new record and of a well-filled one.
#include <fstream>
#include <iostream>
#include <string>

#include "engine/nrbf/Writer.h"
#include "game/data/UserDataGraph.h"

namespace {

// Takes the reverse of the path the fuzz target reads: record to graph, then graph to bytes.
// Binary mode keeps the bytes from being changed by newline translation.
void WriteSeed(const std::string& path, const UserData& data) {
    const auto bytes = engine::nrbf::Writer().Write(UserDataGraph::ToGraph(data));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds FOLDER\n";
        return 2;
    }
    // The folder must already exist, since opening an output stream does not create directories.
    const std::string folder = argv[1];
    UserData fresh;
    // The lists are set explicitly, so even the new record carries them with zeros or, for the
    // coin data, empty.
    fresh.fruitCounts(std::vector<int32_t>(6, 0));
    fresh.unlockedEmployee(std::vector<int32_t>(4, 0));
    fresh.levelList(std::vector<int32_t>(3, 0));
    fresh.levelADCountList(std::vector<int32_t>(3, 0));
    fresh.coinData(std::vector<AreaCoinData>());
    WriteSeed(folder + "/new-record", fresh);

    UserData filled = fresh;
    filled.coin(123456);
    filled.levelList(std::vector<int32_t>{2, 3, 1});
    filled.coinData(std::vector<AreaCoinData>{{7, 0, 20}, {3, 1, 40}, {9, 0, 10}});
    WriteSeed(folder + "/filled-record", filled);
    UserData old = filled;
    // Clearing the optional gives a record in which this list is absent, which differs from a list
    // of zeros.
    old.levelADCountList(std::nullopt);
    WriteSeed(folder + "/record-without-list", old);
    return 0;
}
