#pragma once
// Application services: the persistent data folder, the system language, quit requests and
// pause/resume/quit notifications.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class SystemLanguage {
    Unknown,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    Russian,
    Korean,
    German,
    French,
    Portuguese,
    Spanish,
    Hindi,
    Indonesian,
    Other
};

// Maps a POSIX locale name ("zh_TW.UTF-8", "de_DE", "C") to a language.
SystemLanguage LanguageFromLocale(const std::string& locale);

class Application {
public:
    // The folder the save file lives in. Defaults to $XDG_DATA_HOME/<name> (when absolute), else
    // ~/.local/share/<name>, with the name the game gives (SetDataFolderName); created when
    // first asked for.
    static const std::filesystem::path& PersistentDataPath();
    // The same folder, not created: for looking without changing anything.
    static const std::filesystem::path& PersistentDataFolder();
    static void SetPersistentDataPath(std::filesystem::path path);
    // The game's folder name under the data home ("game" until set). Set before the first
    // PersistentDataPath; a path set or computed already stays.
    static void SetDataFolderName(std::string name);

    // From LC_ALL, LC_MESSAGES, LANG, the first one set; tests may fix it.
    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguageOverride(SystemLanguage language);
    static void ClearSystemLanguageOverride();

    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static int TargetFrameRate() { return targetFrameRate_; }

    // A quit request is honoured by the frame loop after the current frame.
    static void Quit(int exitCode = 0);
    static bool QuitRequested() { return quitRequested_; }
    static int ExitCode() { return exitCode_; }
    static void ResetQuit();

private:
    static inline bool quitRequested_ = false;
    static inline int exitCode_ = 0;
    static inline int targetFrameRate_ = 60;
};

}  // namespace engine
