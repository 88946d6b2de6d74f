#pragma once
// A callback for numbered messages. Two handlers are equal when they call the same member
// function on the same object, or when one is a copy of the other, so a handler can be
// unregistered with a freshly bound value just as it was registered.
//
// A handler bound to a scene object or component lives no longer than it: once the object has
// left its world the handler is expired, calling it does nothing, and the dispatcher drops it.
#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

class MessageHandler {
public:
    using Function = std::function<void(uint32_t iMessageType, const std::any& arg)>;

    MessageHandler() = default;
    MessageHandler(std::nullptr_t) {}
    // A free callable; equal only to its own copies.
    explicit MessageHandler(Function function) : function_(std::make_shared<Function>(std::move(function))) {
        target_ = function_.get();
    }

    // A member function of an object: void T::Handle(uint32_t, const std::any&).
    template <class T>
    static MessageHandler Bind(T* object, void (T::*method)(uint32_t, const std::any&)) {
        MessageHandler h;
        h.function_ = std::make_shared<Function>(
            [object, method](uint32_t type, const std::any& arg) { (object->*method)(type, arg); });
        h.target_ = object;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            if (object) h.life_ = static_cast<const engine::Object*>(object)->LifeToken();
            h.tiedToLife_ = object != nullptr;
        }
        static_assert(sizeof(method) <= sizeof(h.method_));
        std::memcpy(h.method_.data(), &method, sizeof(method));
        return h;
    }

    explicit operator bool() const { return function_ != nullptr; }
    // Bound to a scene object that is gone.
    bool Expired() const { return tiedToLife_ && life_.expired(); }
    void operator()(uint32_t iMessageType, const std::any& arg) const {
        if (!Expired()) (*function_)(iMessageType, arg);
    }
    bool operator==(const MessageHandler& other) const {
        return target_ == other.target_ && method_ == other.method_ &&
               (function_ == nullptr) == (other.function_ == nullptr);
    }

private:
    std::shared_ptr<Function> function_;
    const void* target_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    engine::Life life_;
    bool tiedToLife_ = false;
};
