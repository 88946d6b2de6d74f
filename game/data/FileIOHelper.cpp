/*
 * Takes a save through serializer, cipher and atomic write, and a load through file read, decipher
 * and parse, with one shared instance holding the cipher and a reused buffer. InitDesEnc has to
 * run before either.
 */
#include "game/data/FileIOHelper.h"

#include <stdexcept>

#include "engine/nrbf/Reader.h"
#include "game/data/SafeFile.h"

namespace Tovrel::GameEngine::Libs::DataStore {

FileIOHelper& FileIOHelper::Instance() {
    static FileIOHelper instance;
    return instance;
}

void FileIOHelper::InitDesEnc(const std::string& key) { desEncrypt = std::make_unique<DesEncryption>(key); }

const DesEncryption& FileIOHelper::Cipher() const {
    if (!desEncrypt) throw std::logic_error("save file: the cipher is not set up (InitDesEnc was not called)");
    return *desEncrypt;
}

void FileIOHelper::SaveFile(const std::string& filePath, const engine::nrbf::Document& graph) {
    // Fetched first, so a cipher that is not set up throws before the buffer or the file is
    // touched.
    const DesEncryption& cipher = Cipher();
    buffer.clear();
    form.WriteTo(graph, buffer);
    WriteFileAtomically(filePath, cipher.Encrypt(buffer));
}

std::optional<engine::nrbf::Document> FileIOHelper::ReadFile(const std::string& filePath) {
    const DesEncryption& cipher = Cipher();
    const std::vector<uint8_t> bytes = ReadWholeFile(filePath);
    // Returned before Decrypt, which throws on empty input.
    if (bytes.empty()) return std::nullopt;
    return engine::nrbf::Read(cipher.Decrypt(bytes));
}

}  // namespace Tovrel::GameEngine::Libs::DataStore
