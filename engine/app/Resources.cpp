#include "engine/app/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine {
namespace {

std::filesystem::path DefaultRoot() {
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
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!IsSafePath(path)) throw ResourceError("resource path \"" + path + "\" is not a path inside the content folder");

    const std::filesystem::path file = Root() / (path + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("resource \"" + path + "\" not found (looked for " + file.string() + ")");
    std::ostringstream text;
    text << in.rdbuf();
    return cache.emplace(path, text.str()).first->second;
}

void Resources::ClearCache() { Cache().clear(); }

}  // namespace engine
