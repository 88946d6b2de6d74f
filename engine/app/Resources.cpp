/*
 * Loads JSON text by resource path and keeps it until the cache is cleared. LoadText looks in the
 * cache first, then checks the path, the file's kind and its size before reading, so only a
 * successful load is stored and a failed one is tried again next time. Cache keys are relative to
 * the root, which is why changing the root empties the cache.
 */
#include "engine/app/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine {
namespace {

std::filesystem::path DefaultRoot() {
    // The variable is read on first use and again on ResetContentRoot, not on each lookup.
    if (const char* env = std::getenv("FIELDSHELF_CONTENT_DIR"); env && *env) return std::filesystem::path(env);
    return std::filesystem::path(FIELDSHELF_CONTENT_DIR);
}

std::filesystem::path& Root() {
    static std::filesystem::path root = DefaultRoot();
    return root;
}

std::unordered_map<std::string, std::string>& Cache() {
    static std::unordered_map<std::string, std::string> cache;
    return cache;
}

// A resource path names a file inside the content folder: relative, no "..", no empty parts.
bool IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::filesystem::path p(path);
    for (const auto& part : p) {
        // A trailing slash shows up as an empty last part, so "Configs/" is refused.
        if (part == ".." || part == "." || part.empty()) return false;
    }
    return true;
}

}  // namespace

const std::filesystem::path& Resources::ContentRoot() { return Root(); }

void Resources::ResetContentRoot() { SetContentRoot(DefaultRoot()); }

void Resources::SetContentRoot(std::filesystem::path root) {
    Root() = std::move(root);
    ClearCache();
}

const std::string& Resources::LoadText(const std::string& path) {
    auto& cache = Cache();
    // The returned reference stays valid as more texts load, since unordered_map does not move its
    // elements, but ClearCache ends it.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!IsSafePath(path))
        throw ResourceError("resource path \"" + path + "\" is not a path inside the content folder");

    const std::filesystem::path file = Root() / (path + ".json");
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        throw ResourceError("resource \"" + path + "\" not found (looked for " + file.string() + ")");
    // A FIFO or a device would block the read or never end; only plain files are content.
    if (!std::filesystem::is_regular_file(status))
        throw ResourceError("resource " + file.string() + " is not a regular file");
    const auto size = std::filesystem::file_size(file, error);
    // A file of exactly 16777216 bytes still passes.
    if (error || size > kMaxResourceBytes)
        throw ResourceError("resource " + file.string() + " is larger than " + std::to_string(kMaxResourceBytes) +
                            " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("resource " + file.string() + " cannot be read");
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Trims to what was really read, in case the file shrank after its size was taken.
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) throw ResourceError("resource " + file.string() + " cannot be read");
    return cache.emplace(path, std::move(text)).first->second;
}

void Resources::ClearCache() { Cache().clear(); }

}  // namespace engine
