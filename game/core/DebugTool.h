/*
 * Keeps one program-wide switch that mutes both log calls, while formatting works without it.
 */
#pragma once
// Category-tagged development log lines: "[" + category + "]: " + text.
#include <string>
#include <string_view>

// A new category also needs a case in DebugTypeName, or its lines are tagged None.
enum class DebugType { None = 0, Singleton, UserData, UI, Warming, Config, GameLogic, Plant, UnlockArea, Hire, Npc };

const char* DebugTypeName(DebugType type);

class DebugTool {
public:
    static inline bool debugEnable = true;

    static void SetDebugStatu(bool statu) { debugEnable = statu; }
    static void Log(DebugType debugType, std::string_view debugInfo);
    static void LogError(DebugType debugType, std::string_view debugInfo);
    static std::string FormatLine(DebugType debugType, std::string_view debugInfo);
};
