// The interface template is written by tools/ui/make_game_ui.py; the committed file must be what
// the script writes, or a later run of the script would silently undo hand edits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(GameUiTemplateTest, CommittedTemplateIsWhatTheGeneratorWrites) {
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::filesystem::path source = std::filesystem::path(FIELDSHELF_CONTENT_DIR).parent_path();
    const std::string command = "python3 " + (source / "tools/ui/make_game_ui.py").string() + " --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
