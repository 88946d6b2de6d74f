// Runs `fieldshelf play` the way a person would, in a real window under Xvfb: a scripted walk
// into the wheat plot, a screenshot of the last frame and a dump of the world.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunBinary.h"
#include "support/TestSupport.h"

namespace {

using testing_support::FindObject;
using testing_support::Outcome;
using testing_support::Shell;

const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
    for (const auto& component : object["components"])
        if (component.value("type", "") == type) return &component;
    return nullptr;
}

struct Rgb {
    int r, g, b;
};

struct Image {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    Rgb at(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

Image LoadPng(const std::filesystem::path& path) {
    Image image;
    int channels = 0;
    image.pixels.reset(stbi_load(path.c_str(), &image.width, &image.height, &channels, 3));
    return image;
}

// The walk: wait until the wheat is ripe, go left, then straight along -x into the plot, stand
// while the wheat flies onto the stack, then walk on up-screen for a moment. Times count from the
// start of the run: the boot scene, with the consent given for the player, switches to the slice
// after 48 frames (0.8 s), which every time below includes.
constexpr const char* kWalk =
    "3.3   key down LeftArrow\n"
    "5.3   key down DownArrow\n"
    "6.17  key up DownArrow\n"
    "6.17  key up LeftArrow\n"
    "6.8   key down UpArrow\n"
    "7.6   key up UpArrow\n";

struct PlayWindowTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string Play(const std::string& args) const {
        return std::string("SDL_AUDIODRIVER=dummy ") + FIELDSHELF_FIELDSHELF_EXE + " play --data-dir " +
               dir.path().string() + " " + args;
    }
};

TEST_F(PlayWindowTest, ScriptedWalkPicksUpWheatAndTheScreenshotShowsTheFollowedCharacter) {
    if (Shell("command -v xvfb-run").status != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    const auto script = dir.path() / "walk.txt", shot = dir.path() / "shot.png", dump = dir.path() / "dump.json";
    std::ofstream(script) << kWalk;

    const Outcome play = Shell("xvfb-run -a env " +
                               Play("--accept-policy --scene Slice --window 1280x720 --frames 498 --input " +
                                    script.string() + " --screenshot " + shot.string() + " --dump " + dump.string()));
    if (play.out.find("this build has no window") != std::string::npos) GTEST_SKIP() << play.out;
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_NE(play.out.find("play: 498 frames, 8.30 s of game time"), std::string::npos) << play.out;

    // The world: the character left the origin and carries four units of wheat.
    nlohmann::json world = nlohmann::json::parse(std::ifstream(dump));
    const nlohmann::json* player = FindObject(world["objects"], "Player");
    ASSERT_NE(player, nullptr);
    const auto& at = (*player)["worldPosition"];
    EXPECT_GT(std::hypot(at[0].get<double>(), at[2].get<double>()), 5.0) << at;
    const nlohmann::json* controller = FindComponent(*player, "PlayerController");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ((*controller)["List_FruitItem"].size(), 4u) << *controller;
    const nlohmann::json* slot = FindObject((*player)["children"], "CarrySlot0");
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ((*slot)["children"].size(), 1u);
    EXPECT_EQ((*slot)["children"][0]["name"], "Fruit_Wheat");

    // The picture: the window's size, mostly ground, and the blue character in the middle of
    // the frame because the camera follows it.
    const Image image = LoadPng(shot);
    ASSERT_TRUE(image.pixels) << stbi_failure_reason();
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    long ground = 0, blue = 0;
    double blueX = 0, blueY = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = image.at(x, y);
            if (p.g > p.r + 30 && p.g > p.b + 30) ++ground;
            if (p.b > 120 && p.r < 110 && p.b > p.g + 50) {
                ++blue;
                blueX += x;
                blueY += y;
            }
        }
    }
    const long all = static_cast<long>(image.width) * image.height;
    EXPECT_GT(ground, all / 4) << "the ground covers much of the view";
    ASSERT_GT(blue, 500) << "the character is in view";
    EXPECT_NEAR(blueX / blue, image.width / 2.0, image.width * 0.12);
    EXPECT_NEAR(blueY / blue, image.height / 2.0, image.height * 0.2);
}

TEST_F(PlayWindowTest, WithoutADisplayItSaysWhatToDoAndTouchesNoSave) {
    const Outcome play = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Play("--frames 1"));
    if (play.out.find("this build has no window") != std::string::npos) GTEST_SKIP() << play.out;
    EXPECT_NE(play.status, 0);
    EXPECT_NE(play.out.find("no display: run under xvfb-run -a, or use `fieldshelf headless`"), std::string::npos)
        << play.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Profile.dat"));
}

}  // namespace
