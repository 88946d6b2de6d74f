#pragma once
// The save library's file side: serialize and encipher an object graph on writing, decipher and
// deserialize on reading. One lazily created instance.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nrbf/Document.h"
#include "engine/nrbf/Writer.h"
#include "game/data/DesEncryption.h"

namespace Tovrel::GameEngine::Libs::DataStore {

class FileIOHelper {
public:
    static FileIOHelper& Instance();

    // Replaces the cipher; throws engine::CryptoError for a pass phrase the key checks refuse.
    void InitDesEnc(const std::string& key);

    // Serializes, enciphers and writes the graph crash-safely, replacing the file as a whole.
    // Throws SaveFileError (and std::logic_error before InitDesEnc).
    void SaveFile(const std::string& filePath, const engine::nrbf::Document& graph);

    // The file's graph, or absent for an empty file. Throws SaveFileMissing when there is no file,
    // SaveFileError, engine::CryptoError or engine::nrbf::NrbfError for one that cannot be read.
    std::optional<engine::nrbf::Document> ReadFile(const std::string& filePath);

private:
    FileIOHelper() = default;
    const DesEncryption& Cipher() const;

    std::unique_ptr<DesEncryption> desEncrypt;
    engine::nrbf::Writer form;
    std::vector<uint8_t> buffer;  // kept between saves so each save reuses its capacity
};

}  // namespace Tovrel::GameEngine::Libs::DataStore
