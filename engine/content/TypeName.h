#pragma once
// The plain class name of a type ("AudioManager"), used to name objects and in state dumps.
#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

}  // namespace engine
