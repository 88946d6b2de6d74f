#pragma once
// Whole-file reads and crash-safe whole-file writes for the save file.
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace Tovrel::GameEngine::Libs::DataStore {

class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file does not exist (a first start, not damage).
class SaveFileMissing : public SaveFileError {
public:
    using SaveFileError::SaveFileError;
};

// Throws SaveFileMissing when there is no file, SaveFileError for any other failure.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path);

// Writes a temporary file beside `path` (path + ".tmp"), flushes it to disk, renames it over
// `path` and flushes the folder, so a crash leaves either the old file or the new one, never a
// torn one. Throws SaveFileError naming the file; the temporary file is removed on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace Tovrel::GameEngine::Libs::DataStore
