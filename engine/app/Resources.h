#pragma once
// Text resources by path, read from the content folder. A file is read from disk once per run
// and its text kept; callers parse it afresh on every lookup.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    // The largest content file read; the biggest scene is well below a megabyte.
    static constexpr std::uintmax_t kMaxResourceBytes = 16u << 20;

    // The folder resources are read from: FIELDSHELF_CONTENT_DIR from the environment if set,
    // else the content folder of the source tree this binary was built from.
    static const std::filesystem::path& ContentRoot();
    static void SetContentRoot(std::filesystem::path root);
    // Back to the folder a fresh run starts with (and an empty cache).
    static void ResetContentRoot();

    // Text of the resource at a slash-separated path without extension ("Configs/ConfCropData/ConfCropData1"
    // reads Configs/ConfCropData/ConfCropData1.json). Throws ResourceError naming the path when it is
    // missing, not a regular file (a FIFO, a device) or larger than kMaxResourceBytes, and refuses
    // paths that leave the content folder.
    static const std::string& LoadText(const std::string& path);

    // Forgets the texts read so far (tests that write content of their own).
    static void ClearCache();
};

}  // namespace engine
