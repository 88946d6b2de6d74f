#pragma once
// Whole-file reads and crash-safe whole-file writes for the save file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace Tovrel::GameEngine::Libs::DataStore {

// The save file could not be opened, read or written (permissions, an I/O error, something that
// is not a file in its place). Nothing about its content is known.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file does not exist (a first start, not damage).
class SaveFileMissing : public SaveFileError {
public:
    using SaveFileError::SaveFileError;
};

// The file was read but its content cannot be a save (too large to be one).
class SaveFileContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A save is a few hundred bytes; anything beyond this is not one and is not read into memory.
constexpr std::size_t kMaxSaveFileBytes = 1 << 20;

// Throws SaveFileMissing when there is no file, SaveFileError when it cannot be opened or read or
// is not a regular file, SaveFileContentError when it is larger than `limit`.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t limit = kMaxSaveFileBytes);

// Writes a temporary file beside `path` (path + ".tmp"), flushes it to disk, renames it over
// `path` and flushes the folder, so a crash leaves either the old file or the new one, never a
// torn one. The temporary name is never followed as a link: a link, or a file or empty folder
// left there by an earlier crash, is removed first. Throws SaveFileError naming the file (also
// for a non-empty folder in the way); the temporary file is removed on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The steps of WriteFileAtomically, for making one fail on purpose (the crash harness and the
// tests): creating the temporary file, writing it (fails as a short write), flushing it, renaming
// it over the save.
enum class WriteStep { Create, Write, Flush, Rename };
// Returns the errno value the step fails with, or 0 to let it run.
using WriteFault = std::function<int(WriteStep)>;
// Installs the fault for every later write (an empty one removes it). Set it while no save is
// being written.
void InjectWriteFault(WriteFault fault);

}  // namespace Tovrel::GameEngine::Libs::DataStore
