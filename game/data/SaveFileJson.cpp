/*
 * Deciphers and parses a save, tests that it loads as a player record, then converts the parsed
 * graph rather than that record, so members the record does not know still appear.
 */
#include "game/data/SaveFileJson.h"

#include <stdexcept>

#include "engine/nrbf/Json.h"
#include "engine/nrbf/Reader.h"
#include "game/data/DesEncryption.h"
#include "game/data/SafeFile.h"
#include "game/data/UserDataGraph.h"

namespace DataStore = Tovrel::GameEngine::Libs::DataStore;

nlohmann::json ReadSaveFileAsJson(const std::filesystem::path& path, const std::string& passPhrase) {
    const DataStore::DesEncryption cipher(passPhrase);
    const std::vector<uint8_t> bytes = DataStore::ReadWholeFile(path);
    if (bytes.empty()) throw DataStore::SaveFileError(path.string() + ": the file is empty");
    try {
        const engine::nrbf::Document graph = engine::nrbf::Read(cipher.Decrypt(bytes));
        UserDataGraph::FromGraph(graph);  // the same test of a record the game applies on loading
        return engine::nrbf::ToJson(graph, graph.rootId);
    } catch (const std::exception& e) {
        // Cipher, parse and record errors are rethrown as one type with the path put in front.
        throw DataStore::SaveFileError(path.string() + ": " + e.what());
    }
}
