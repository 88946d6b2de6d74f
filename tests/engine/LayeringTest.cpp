// The layers include downward only: engine/ stands alone, game/ stands on the engine, and only
// the front-end and the executable above them know about windows and commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Layer {
    const char* folder;
    std::vector<std::string> mayNotInclude;
};

// Lists the includes in one layer's folder that point to a folder above it, as lines such as
// "engine/a.cpp:3 includes game/b.h". Paths are relative to root and lines count from 1.
std::vector<std::string> Violations(const std::filesystem::path& root, const Layer& layer) {
    // Group 1 is the path between the quotes or angle brackets. Static, so the pattern is compiled
    // once.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / layer.folder)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = match[1];
            for (const auto& above : layer.mayNotInclude) {
                // Matches at position 0 alone: with the slash added, game/x.h counts as game,
                // while gamepad.h does not.
                if (target.rfind(above + "/", 0) == 0)
                    found.push_back(std::filesystem::relative(entry.path(), root).string() + ":" +
                                    std::to_string(number) + " includes " + target);
            }
        }
    }
    return found;
}

TEST(LayeringTest, EngineAndGameIncludeNothingAboveThem) {
    // The layer folders are looked for beside the content folder, whose path comes in as a macro.
    const std::filesystem::path root = std::filesystem::path(FIELDSHELF_CONTENT_DIR).parent_path();
    const Layer layers[] = {{"engine", {"game", "desktop", "app"}}, {"game", {"desktop", "app"}}};
    for (const Layer& layer : layers) {
        // The directory iterator would throw on a missing folder; this names the path instead.
        ASSERT_TRUE(std::filesystem::is_directory(root / layer.folder)) << root / layer.folder;
        std::string report;
        for (const auto& violation : Violations(root, layer)) report += "  " + violation + "\n";
        EXPECT_TRUE(report.empty()) << layer.folder << "/ reaches above itself:\n" << report;
    }
}

}  // namespace
