#pragma once
// Casting a component to the type a lookup asks for, as dynamic_cast does, but remembered per
// pair of classes: each component class gets a small number the first time one of its components
// is cast, and per asked type T a table by that number says where the T part of such a component
// lies (or that it has none). After the first cast of a class to T, a lookup reads the number
// (next to the flags every pass reads) and one table entry instead of walking the class tree. The
// answer for a pair never changes, so nothing ever invalidates it.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

class ComponentClasses {
public:
    // The number of a component class, from 1, the same for every component of it.
    static uint32_t NumberOf(const std::type_info& type);
    // Classes numbered beyond this are cast the plain way.
    static constexpr uint32_t kRemembered = 1024;
    // A table entry: 0 not known yet, kNotOne no T part, else the T part's offset plus one.
    static constexpr int32_t kNotOne = INT32_MIN;
};

// dynamic_cast<T*>(component), null for null. C is the component's static type (Component).
template <class T, class C>
T* ComponentCast(C* component) {
    if (!component) return nullptr;
    static int32_t answers[ComponentClasses::kRemembered];
    uint32_t number = component->classNumber_;
    if (number == 0) number = component->classNumber_ = ComponentClasses::NumberOf(typeid(*component));
    if (number >= ComponentClasses::kRemembered) return dynamic_cast<T*>(component);
    int32_t answer = answers[number];
    if (answer == 0) {
        T* cast = dynamic_cast<T*>(component);
        answer =
            cast
                ? static_cast<int32_t>(reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component)) +
                      1
                : ComponentClasses::kNotOne;
        answers[number] = answer;
    }
    if (answer == ComponentClasses::kNotOne) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + (answer - 1));
}

}  // namespace engine
