#pragma once
// Delivers numbered messages from a sender to every registered handler, in registration order,
// without either side knowing the other.
#include <any>
#include <cstdint>
#include <map>
#include <vector>

#include "game/core/DataSingleton.h"
#include "game/core/MessageHandler.h"
#include "game/core/MsgType.h"

class MessageDispatcher : public DataSingleton<MessageDispatcher> {
public:
    // An absent handler is ignored (and absent returned). The same handler registered twice runs twice.
    MessageHandler RegisterMessageHandler(uint32_t iMessageType, MessageHandler handler);
    // Removes the last registration of an equal handler, if any.
    void UnRegisterMessageHandler(uint32_t iMessageType, const MessageHandler& handler);
    // Runs every handler of the type synchronously, in registration order; a handler bound to a
    // scene object that has left its world is skipped and dropped.
    void SendMessage(uint32_t iMessageType, const std::any& arg = {});

    MessageHandler RegisterMessageHandler(MsgType type, MessageHandler handler) {
        return RegisterMessageHandler(static_cast<uint32_t>(type), std::move(handler));
    }
    void UnRegisterMessageHandler(MsgType type, const MessageHandler& handler) {
        UnRegisterMessageHandler(static_cast<uint32_t>(type), handler);
    }
    void SendMessage(MsgType type, const std::any& arg = {}) { SendMessage(static_cast<uint32_t>(type), arg); }

    void Init() override {}
    // Never called by the game; there is nothing to dispose of in a dispatcher that lives for the run.
    void OnDispose() override;

private:
    friend class DataSingleton<MessageDispatcher>;
    MessageDispatcher() = default;
    // An entry whose list is empty is a type whose handlers were all unregistered.
    std::map<uint32_t, std::vector<MessageHandler>> m_HandlerMap;
};
