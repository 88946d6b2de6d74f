#include "game/core/MessageDispatcher.h"

#include <stdexcept>

MessageHandler MessageDispatcher::RegisterMessageHandler(uint32_t iMessageType, MessageHandler handler) {
    if (!handler) return {};
    m_HandlerMap[iMessageType].push_back(handler);
    return handler;
}

void MessageDispatcher::UnRegisterMessageHandler(uint32_t iMessageType, const MessageHandler& handler) {
    if (!handler) return;
    auto it = m_HandlerMap.find(iMessageType);
    if (it == m_HandlerMap.end()) return;
    auto& list = it->second;
    for (auto h = list.rbegin(); h != list.rend(); ++h) {
        if (*h == handler) {
            list.erase(std::next(h).base());
            return;
        }
    }
}

void MessageDispatcher::SendMessage(uint32_t iMessageType, const std::any& arg) {
    auto it = m_HandlerMap.find(iMessageType);
    if (it == m_HandlerMap.end() || it->second.empty()) return;
    // The handlers registered when the message was sent run, even if one of them registers more.
    // Handlers whose object is gone are dropped first; one that goes during this round is skipped.
    auto& list = it->second;
    std::erase_if(list, [](const MessageHandler& handler) { return handler.Expired(); });
    const std::vector<MessageHandler> handlers = list;
    for (const auto& handler : handlers) handler(iMessageType, arg);
}

void MessageDispatcher::OnDispose() { throw std::logic_error("MessageDispatcher::OnDispose is not implemented"); }
