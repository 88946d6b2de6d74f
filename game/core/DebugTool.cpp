/*
 * Turns a category and a text into one tagged line; Log and LogError test the shared switch before
 * formatting, so a muted call builds no string.
 */
#include "game/core/DebugTool.h"

#include "engine/app/Log.h"

const char* DebugTypeName(DebugType type) {
    // Without a default label, compilers can warn when a new category has no case here.
    switch (type) {
        case DebugType::None:
            return "None";
        case DebugType::Singleton:
            return "Singleton";
        case DebugType::UserData:
            return "UserData";
        case DebugType::UI:
            return "UI";
        case DebugType::Warming:
            return "Warming";
        case DebugType::Config:
            return "Config";
        case DebugType::GameLogic:
            return "GameLogic";
        case DebugType::Plant:
            return "Plant";
        case DebugType::UnlockArea:
            return "UnlockArea";
        case DebugType::Hire:
            return "Hire";
        case DebugType::Npc:
            return "Npc";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "None";
}

// Ignores debugEnable, so GameManager::CheckBalances can log its error even while the switch is
// off. Hire with "ok" gives "[Hire]: ok".
std::string DebugTool::FormatLine(DebugType debugType, std::string_view debugInfo) {
    std::string line = "[";
    line += DebugTypeName(debugType);
    line += "]: ";
    line += debugInfo;
    return line;
}

void DebugTool::Log(DebugType debugType, std::string_view debugInfo) {
    if (debugEnable) engine::Log::Info(FormatLine(debugType, debugInfo));
}

void DebugTool::LogError(DebugType debugType, std::string_view debugInfo) {
    if (debugEnable) engine::Log::Error(FormatLine(debugType, debugInfo));
}
