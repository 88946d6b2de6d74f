// The boot scene and the adverts in the real window under Xvfb: the consent given by a click,
// a rewarded advert watched from the coin panel, and the banner below the HUD.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunBinary.h"
#include "support/TestSupport.h"

namespace {

using testing_support::Outcome;
using testing_support::Shell;

nlohmann::json SavedRecord(const std::filesystem::path& dir) {
    const Outcome dump =
        Shell(std::string(FIELDSHELF_FIELDSHELF_EXE) + " save dump --data-dir " + dir.string() + " 2>/dev/null");
    const auto start = dump.out.find('{');
    return start == std::string::npos ? nlohmann::json()
                                      : nlohmann::json::parse(dump.out.substr(start), nullptr, false);
}

bool HasObjectNamed(const nlohmann::json& objects, const std::string& name) {
    for (const auto& object : objects) {
        if (object.value("name", "") == name) return true;
        if (object.contains("children") && HasObjectNamed(object["children"], name)) return true;
    }
    return false;
}

struct Rgb {
    int r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    Rgb at(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

bool Near(Rgb p, Rgb want, int tolerance = 12) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

struct AdsWindowTest : ::testing::Test {
    void SetUp() override {
        if (Shell("command -v xvfb-run && command -v xdotool").status != 0)
            GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/setup installs them)";
        const Outcome probe = Shell(std::string(FIELDSHELF_FIELDSHELF_EXE) + " play --help");
        if (probe.out.find("this build has no window") != std::string::npos) GTEST_SKIP() << probe.out;
    }
    std::string Exe() const { return FIELDSHELF_FIELDSHELF_EXE; }
    std::string DataDir() const { return " --data-dir " + dir.path().string(); }
    testing_support::TempDir dir;
};

TEST_F(AdsWindowTest, FirstStartAcceptsTheConsentByAClickAndReachesTheGameScene) {
    // A person's click on "Agree" (at 790, 520 from the top left of the 1280x720 window), then
    // the run is ended as a window manager would end it.
    const auto script = dir.path() / "click.sh", dump = dir.path() / "dump.json";
    // The click is repeated until the save holds the consent (a slow machine may not show the
    // panel yet), then the game gets a few seconds to reach its scene.
    std::ofstream(script) << "export SDL_AUDIODRIVER=dummy\n"
                          << Exe() << " play --scene Game --window 1280x720" << DataDir() << " --dump " << dump.string()
                          << " &\n"
                          << "game=$!\n"
                          << "wid=$(timeout 20 xdotool search --sync --name 'Field to Shelf' | head -1)\n"
                          << "for try in $(seq 1 40); do\n"
                          << "  xdotool mousemove --window \"$wid\" 790 520 click --window \"$wid\" 1\n"
                          << "  sleep 0.5\n"
                          << "  " << Exe() << " save dump" << DataDir()
                          << " 2>/dev/null | grep -q '\"_acceptPolicy\": true' && break\n"
                          << "done\n"
                          << "sleep 4\n"
                          << "kill -TERM $game\n"
                          << "wait $game\n";
    const Outcome run = Shell("xvfb-run -a -s '-screen 0 1280x800x24' bash " + script.string());
    ASSERT_EQ(run.status, 0) << run.out;
    const nlohmann::json world = nlohmann::json::parse(std::ifstream(dump), nullptr, false);
    ASSERT_TRUE(world.is_object()) << run.out;
    EXPECT_TRUE(HasObjectNamed(world["objects"], "Singleton_GameManager")) << "the game scene is running";
    EXPECT_FALSE(HasObjectNamed(world["objects"], "LogoUI")) << "the boot scene has ended";
    EXPECT_EQ(SavedRecord(dir.path())["_acceptPolicy"], true);
}

TEST_F(AdsWindowTest, RewardedAdvertFromTheCoinPanelGrantsItsCoinsAndTheBannerLeavesTheHudClear) {
    // A start after the first: consent given, the HUD has started once, so the banner shows.
    ASSERT_EQ(Shell(Exe() + " headless --accept-policy --seconds 2" + DataDir()).status, 0);
    // Taps from the bottom left: the HUD's coin button, the panel's "Watch ad", the advert's
    // close button once its one-second countdown has run out, then the panel's "OK".
    const auto input = dir.path() / "watch.txt", shot = dir.path() / "shot.png";
    std::ofstream(input) << "1.5 touch begin 0 1026 670\n1.6 touch end 0 1026 670\n"
                         << "2.0 touch begin 0 505 292\n2.1 touch end 0 505 292\n"
                         << "3.6 touch begin 0 1216 656\n3.7 touch end 0 1216 656\n"
                         << "3.9 touch begin 0 640 174\n4.0 touch end 0 640 174\n";
    const Outcome play = Shell("xvfb-run -a env SDL_AUDIODRIVER=dummy FIELDSHELF_AD_SECONDS=1 " + Exe() +
                               " play --scene Game --window 1280x720 --frames 270" + DataDir() + " --input " +
                               input.string() + " --screenshot " + shot.string());
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_NE(play.out.find("Developer onReward------->"), std::string::npos) << play.out;
    EXPECT_EQ(SavedRecord(dir.path())["_coin"], 400) << play.out;

    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 3));
    ASSERT_TRUE(picture.pixels) << stbi_failure_reason();
    ASSERT_EQ(picture.height, 720);
    // The banner: a light strip along the whole bottom of the window, and nothing of it higher up.
    const Rgb banner{244, 239, 230};
    for (int x : {5, 200, 1100, 1274}) {
        EXPECT_TRUE(Near(picture.at(x, 715), banner)) << "x " << x;
        EXPECT_TRUE(Near(picture.at(x, 675), banner)) << "x " << x;
        EXPECT_FALSE(Near(picture.at(x, 600), banner)) << "x " << x;
    }
    // The HUD above it: the coin counter's icon at the top left is drawn in coin yellow.
    const Rgb coin = picture.at(50, 48);
    EXPECT_TRUE(coin.r > 200 && coin.g > 160 && coin.b < 110) << coin.r << " " << coin.g << " " << coin.b;
}

}  // namespace
