// The game scene as a player sees it, in a real window under Xvfb: at the start, after walking
// into the welcome coins, and with the full crowd. Each screenshot must show the farmer upright
// at the centre (the blue shirt with the hat's red band straight above it); collected coins must
// fly to the HUD's coin counter and change it, on screen and in the world.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestSupport.h"

namespace {

std::pair<int, std::string> Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, out};
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    std::array<int, 3> at(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

Picture Load(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3));
    return picture;
}

struct Blob {
    long count = 0;
    double x = 0, y = 0;  // centroid, pixels from the top left
};

template <class Test>
Blob Find(const Picture& p, int x0, int y0, int x1, int y1, Test test) {
    Blob blob;
    for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
            const auto c = p.at(x, y);
            if (!test(c[0], c[1], c[2])) continue;
            ++blob.count;
            blob.x += x;
            blob.y += y;
        }
    if (blob.count) {
        blob.x /= static_cast<double>(blob.count);
        blob.y /= static_cast<double>(blob.count);
    }
    return blob;
}

// The farmer's shirt, found near the middle of the screen, with the hat's red band above it. `size`
// is how large the farmer shows against a landscape window (a portrait one shows it smaller).
void ExpectFarmerUprightAtTheCentre(const Picture& p, const std::string& what, double size = 1) {
    const int cx = p.width / 2, cy = p.height / 2;
    const Blob shirt = Find(p, cx - 160, cy - 160, cx + 160, cy + 160,
                            [](int r, int g, int b) { return b > 120 && r < 110 && b > g + 50; });
    ASSERT_GT(shirt.count, 150 * size * size) << what << ": the farmer is in view";
    EXPECT_NEAR(shirt.x, cx, p.width * 0.08) << what;
    EXPECT_NEAR(shirt.y, cy, p.height * 0.15) << what;
    const int reach = static_cast<int>(90 * size), side = static_cast<int>(40 * size);
    const Blob band =
        Find(p, static_cast<int>(shirt.x) - side, static_cast<int>(shirt.y) - reach, static_cast<int>(shirt.x) + side,
             static_cast<int>(shirt.y), [](int r, int g, int b) { return r > 150 && g < 100 && b < 100; });
    ASSERT_GT(band.count, 10 * size * size) << what << ": the hat is on the head";
    EXPECT_LT(band.y, shirt.y - 20 * size) << what << ": the head is above the body";
    // Upright: the head is straight over the body; leaning 15 degrees would shift it sideways.
    EXPECT_NEAR(band.x, shirt.x, 6 * size) << what;
}

std::string CoinText(const nlohmann::json& objects) {
    for (const auto& object : objects) {
        if (object.value("name", "") == "coinText")
            for (const auto& c : object["components"])
                if (c.value("type", "") == "Text") return c.value("text", "");
        if (object.contains("children")) {
            const std::string found = CoinText(object["children"]);
            if (!found.empty()) return found;
        }
    }
    return "";
}

struct LooksWindowTest : ::testing::Test {
    testing_support::TempDir dir;
    void SetUp() override {
        if (Shell("command -v xvfb-run").first != 0)
            GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    }
    // Runs the game scene for `frames`, in its own data folder; returns the dump's objects.
    nlohmann::json Run(const std::string& name, const std::string& args, long frames) {
        const auto data = dir.path() / name;
        const auto shot = dir.path() / (name + ".png"), dump = dir.path() / (name + ".json");
        const auto [status, out] =
            Shell("xvfb-run -a env SDL_AUDIODRIVER=dummy " + std::string(FIELDSHELF_FIELDSHELF_EXE) +
                  " play --accept-policy --window 1280x720 --data-dir " + data.string() + " --frames " +
                  std::to_string(frames) + " --screenshot " + shot.string() + " --dump " + dump.string() + " " + args);
        if (out.find("this build has no window") != std::string::npos) return nullptr;
        EXPECT_EQ(status, 0) << out;
        return nlohmann::json::parse(std::ifstream(dump), nullptr, false)["objects"];
    }
};

TEST_F(LooksWindowTest, AtTheStartTheFarmerStandsUprightAtTheCentre) {
    if (Run("start", "", 240).is_null()) GTEST_SKIP() << "this build has no window";
    const Picture first = Load(dir.path() / "start.png");
    ASSERT_TRUE(first.pixels) << stbi_failure_reason();
    ExpectFarmerUprightAtTheCentre(first, "start");
}

// Coin-coloured pixels between the farmer at the centre and the coin counter at the top left,
// below the HUD's bar (the hint strip there is white, the pad's arrow lower down).
long CoinsOnTheWayToTheCounter(const Picture& p) {
    return Find(p, 200, 60, p.width / 2 - 40, 180,
                [](int r, int g, int b) { return r > 200 && g > 140 && g < 225 && b < 90; })
        .count;
}

TEST_F(LooksWindowTest, WalkingIntoTheWelcomeCoinsFliesThemToTheCounterWhichChanges) {
    const nlohmann::json start = Run("start", "", 100);
    if (start.is_null()) GTEST_SKIP() << "this build has no window";
    // A step right puts the farmer on the welcome pile beside the start; its coins fly in.
    std::ofstream(dir.path() / "walk.txt") << "2.0 key down RightArrow\n2.5 key up RightArrow\n";
    Run("flying", "--input " + (dir.path() / "walk.txt").string(), 165);
    const nlohmann::json after = Run("coins", "--input " + (dir.path() / "walk.txt").string(), 300);
    const Picture first = Load(dir.path() / "start.png"), flying = Load(dir.path() / "flying.png"),
                  collected = Load(dir.path() / "coins.png");
    ASSERT_TRUE(first.pixels && flying.pixels && collected.pixels);
    ExpectFarmerUprightAtTheCentre(collected, "after collecting");
    // The coins leave the pile for the counter, not for the farmer, and are gone once landed.
    EXPECT_LT(CoinsOnTheWayToTheCounter(first), 50) << "nothing flies before the farmer steps on the pile";
    EXPECT_GT(CoinsOnTheWayToTheCounter(flying), 500) << "the collected coins fly towards the counter";
    EXPECT_LT(CoinsOnTheWayToTheCounter(collected), 50) << "every coin has landed";
    const std::string before = CoinText(start), now = CoinText(after);
    ASSERT_FALSE(now.empty()) << "the HUD has a coin counter";
    EXPECT_NE(now, before) << "the counter changed";
    // ...and it shows: the counter's corner of the screen differs between the two pictures.
    long changed = 0;
    for (int y = 10; y < 80; ++y)
        for (int x = 60; x < 200; ++x)
            if (first.at(x, y) != collected.at(x, y)) ++changed;
    EXPECT_GT(changed, 50) << "the counter's digits were redrawn";
}

// An upright screen moves the camera back to show the same width of the world: the farmer shows
// smaller, but still upright at the centre.
TEST_F(LooksWindowTest, OnAnUprightScreenTheFarmerStaysUprightAtTheCentre) {
    if (Run("portrait", "--portrait", 240).is_null()) GTEST_SKIP() << "this build has no window";
    const Picture portrait = Load(dir.path() / "portrait.png");
    ASSERT_TRUE(portrait.pixels);
    ASSERT_LT(portrait.width, portrait.height) << "the window stands upright";
    ExpectFarmerUprightAtTheCentre(portrait, "portrait", 0.55);
}

TEST_F(LooksWindowTest, WithTheFullCrowdTheFarmerStaysInViewAndUpright) {
    if (Run("crowd", "--crowd", 180).is_null()) GTEST_SKIP() << "this build has no window";
    const Picture crowd = Load(dir.path() / "crowd.png");
    ASSERT_TRUE(crowd.pixels);
    ExpectFarmerUprightAtTheCentre(crowd, "crowd");
    const Blob coins =
        Find(crowd, 0, 0, crowd.width, crowd.height, [](int r, int g, int b) { return r > 200 && g > 150 && b < 90; });
    EXPECT_GT(coins.count, crowd.width * crowd.height / 50) << "the crowd's coins are on screen";
}

}  // namespace
