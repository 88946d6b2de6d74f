#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/text/AgingCache.h"
#include "desktop/text/PixelCanvas.h"
#include "desktop/text/TextAnchor.h"

using namespace desktop;

namespace {

TEST(AgingCacheTest, StaleEntriesGoAndTheBudgetEvictsLeastRecentlyUsedFirst) {
    AgingCache<std::string, int> cache;
    std::vector<int> evicted;
    auto onEvict = [&](int v) { evicted.push_back(v); };
    cache.Insert("a", 1, 100, 0, onEvict);
    cache.Insert("b", 2, 100, 1, onEvict);
    cache.Insert("c", 3, 100, 2, onEvict);
    ASSERT_NE(cache.Find("a", 5), nullptr);  // a is used again at frame 5
    cache.Evict(5, 3, 1000, onEvict);        // b (last used 1) and c (2): c is 3 frames old, kept
    EXPECT_EQ(evicted, (std::vector<int>{2}));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.bytes(), 200u);

    cache.Insert("d", 4, 100, 6, onEvict);
    evicted.clear();
    cache.Evict(6, 100, 150, onEvict);  // over budget: c (2) goes before a (5); d is in use now
    EXPECT_EQ(evicted, (std::vector<int>{3, 1}));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.Find("d", 6), nullptr);

    evicted.clear();
    cache.Evict(6, 100, 0, onEvict);  // what this frame uses survives even a zero budget
    EXPECT_TRUE(evicted.empty());
    cache.Insert("d", 5, 10, 7, onEvict);  // replacing hands the old value back
    EXPECT_EQ(evicted, (std::vector<int>{4}));
    EXPECT_EQ(cache.bytes(), 10u);
}

TEST(PixelCanvasTest, ComposesPremultipliedAndClipsAtTheEdges) {
    const uint8_t straight[] = {255, 0, 0, 128, 0, 0, 255, 255};  // half red, opaque blue
    const PixelCanvas src = PixelCanvas::FromStraightRgba(straight, 2, 1, 8);
    EXPECT_EQ(src.At(0, 0)[0], 128);
    EXPECT_EQ(src.At(0, 0)[3], 128);

    PixelCanvas dst(3, 2);
    const uint8_t white[] = {255, 255, 255, 255};
    dst.DrawOver(PixelCanvas::FromStraightRgba(white, 1, 1, 4), 0, 0);
    dst.DrawOver(src, 0, 0);
    const uint8_t* p = dst.At(0, 0);  // half red over white
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 127);
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(dst.At(1, 0)[2], 255);  // opaque blue replaces

    dst.DrawOver(src, 2, 1);  // only the first pixel lands
    EXPECT_EQ(dst.At(2, 1)[3], 128);
    dst.DrawOver(src, -5, -5);  // entirely outside: no effect, no fault
    EXPECT_EQ(dst.At(-1, 0)[3], 0);
}

TEST(TextAnchorTest, BoxesSitOnTheirAnchorPoint) {
    struct Case {
        TextAnchor anchor;
        float x, y;
    };
    const std::vector<Case> cases{{TextAnchor::LowerLeft, 100, 50},
                                  {TextAnchor::MiddleCenter, 80, 40},
                                  {TextAnchor::UpperRight, 60, 30},
                                  {TextAnchor::LowerCenter, 80, 50},
                                  {TextAnchor::MiddleLeft, 100, 40}};
    for (const Case& c : cases) {
        const engine::Rect box = AnchorBox(c.anchor, 100, 50, 40, 20);
        EXPECT_FLOAT_EQ(box.x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(box.y, c.y) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(box.width, 40);
    }
}

}  // namespace
