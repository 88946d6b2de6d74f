/*
 * Turns a runtime type into a readable class name without its namespaces, falling back to the raw
 * name when demangling fails.
 */
#include "engine/content/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    // Drop namespaces ("engine::AudioSource" -> "AudioSource"), keeping template arguments whole.
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        // Only a "::" outside angle brackets moves the cut, so "a::List<b::Item>" becomes
        // "List<b::Item>".
        if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

}  // namespace engine
