// The section registry's worker queries.
#include "StaffWorld.h"

namespace staff_test {
namespace {

class SectionRegistryTest : public StaffWorld {};

TEST_F(SectionRegistryTest, SectionNumberSelectsItsListsAndOthersFallBackToTheFirst) {
    AreaManager& areas = Areas();
    RipeCrop& one = Crop(1, true);
    RipeCrop& two = Crop(2, true);
    RipeCrop& three = Crop(3, true);
    // The unripe plot shares the list with a ripe one, so an answer that ignored ripeness would
    // have two entries.
    areas.List_CropItem = {&one, &Crop(1, false)};
    areas.List_CropItemTwo = {&two};
    areas.List_CropItemThree = {&three};
    ProductionItem& m1 = Machine(true);
    ProductionItem& m2 = Machine(true);
    // The unfinished machine comes first and has to be skipped to reach m1.
    areas.List_ProductionItem = {&Machine(false), &m1};
    areas.List_ProductionItemTwo = {&m2};

    struct Case {
        int section;
        CropItem* crop;
        ProductionItem* machine;
    };
    // Sections 0 and 7 have no lists of their own and get those of section 1. Section 3 is a known
    // section whose machine list is empty, so it answers null and does not fall back.
    for (const Case& c :
         {Case{0, &one, &m1}, Case{1, &one, &m1}, Case{7, &one, &m1}, Case{2, &two, &m2}, Case{3, &three, nullptr}}) {
        const auto ripe = areas.GetPlantFinishCrop(c.section);
        ASSERT_EQ(ripe.size(), 1u) << "section " << c.section;
        EXPECT_EQ(ripe[0].get(), c.crop) << "section " << c.section;
        EXPECT_EQ(areas.GetProductFinishFac(c.section), c.machine) << "section " << c.section;
    }
}

// A worker asks every frame into the same list: it must end as a fresh answer would, whatever
// ripened, was harvested or went since the frame before.
TEST_F(SectionRegistryTest, RipePlotsAskedIntoOneListFollowEveryChange) {
    AreaManager& areas = Areas();
    RipeCrop* plots[] = {&Crop(1, false), &Crop(1, false), &Crop(1, false)};
    areas.List_CropItem = {plots[0], plots[1], plots[2]};
    struct Case {
        const char* what;
        std::vector<bool> ripe;
    };
    // The order of the rows matters, because the list filled for one row is the input of the next.
    // In the swap row one plot ripens as another is harvested: the count stays 1, so an update
    // that compared only sizes would keep the wrong plot.
    const Case cases[] = {
        {"none ripe", {false, false, false}},
        {"the middle one ripens", {false, true, false}},
        {"nothing changed", {false, true, false}},
        {"one before it ripens", {true, true, false}},
        {"one after it ripens", {true, true, true}},
        {"the first is harvested", {false, true, true}},
        {"the last is harvested", {false, true, false}},
        {"one is swapped for another", {true, false, false}},
        {"all harvested", {false, false, false}},
    };
    std::vector<engine::Ref<CropItem>> asked;
    for (const Case& c : cases) {
        for (size_t i = 0; i < 3; ++i) plots[i]->ripe = c.ripe[i];
        areas.GetPlantFinishCrop(1, asked);
        // The overload that returns a new list serves as the reference, in content and in order.
        std::vector<CropItem*> got, fresh;
        for (const auto& crop : asked) got.push_back(crop.get());
        for (const auto& crop : areas.GetPlantFinishCrop(1)) fresh.push_back(crop.get());
        EXPECT_EQ(got, fresh) << c.what;
    }
    plots[0]->ripe = plots[1]->ripe = true;
    areas.GetPlantFinishCrop(1, asked);
    // The plot is destroyed while it is ripe and both the asked list and the registry's own list
    // still refer to it. The next query has to drop it from the answer without a frame in between.
    world.DestroyImmediate(plots[1]->gameObject());
    areas.GetPlantFinishCrop(1, asked);
    ASSERT_EQ(asked.size(), 1u) << "a plot that is gone leaves the list";
    EXPECT_EQ(asked[0].get(), plots[0]);
}

TEST_F(SectionRegistryTest, LessProductShelvesPicksThePlotsOfTheEmptiestOpenShelves) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> shelves;  // product id, places, taken, open
        std::vector<int> crops;                 // plot ids, in order
        std::vector<int> expected;              // indexes into crops
    };
    // Emptiness is the number of free places, not the share. In the first case 4 - 2 = 2 loses to
    // 5 - 0 = 5, so product 2 wins, which is crop index 0. In the fourth case all three shelves
    // are wholly empty, yet the one with a single place loses to the two with three. Full shelves
    // and locked shelves also differ: the first give every candidate, the second none.
    const std::vector<Case> cases = {
        {"the emptier shelf wins", {{1, 4, 2, 1}, {2, 5, 0, 1}}, {2, 1}, {0}},
        {"locked shelves take nothing", {{1, 4, 0, 0}, {2, 4, 0, 0}}, {1, 2}, {}},
        {"all full: every candidate", {{1, 3, 3, 1}, {2, 2, 2, 1}}, {1, 2}, {0, 1}},
        {"a plot feeding two best shelves is listed twice", {{1, 3, 0, 1}, {1, 3, 0, 1}, {2, 1, 0, 1}}, {1, 2}, {0, 0}},
        {"no shelf for the plots", {{5, 3, 0, 1}}, {1, 2}, {}},
        {"pair order follows the shelves", {{2, 3, 0, 1}, {1, 3, 0, 1}}, {1, 2}, {1, 0}},
    };
    for (const Case& c : cases) {
        // A new registry for each case keeps the shelves of earlier cases out of its lists.
        AreaManager& areas = Areas();
        for (const auto& s : c.shelves) areas.List_ShelvesItemTwo.emplace_back(Shelf(s[0], s[1], s[2], s[3] == 1));
        std::vector<engine::Ref<CropItem>> crops;
        for (int id : c.crops) crops.emplace_back(Crop(id, true));
        const auto answer = areas.GetLessProductShelves(crops, 2);
        std::vector<CropItem*> expected;
        for (int i : c.expected) expected.push_back(crops[static_cast<size_t>(i)].get());
        std::vector<CropItem*> got;
        for (const auto& crop : answer) got.push_back(crop.get());
        EXPECT_EQ(got, expected) << c.what;
        EXPECT_TRUE(areas.GetLessProductShelves(crops, 1).empty()) << c.what << ": section 1 has no shelves";
    }
}

TEST_F(SectionRegistryTest, NearestQueriesTakeTheFirstOfEqualsAndMatchTheTopProduct) {
    AreaManager& areas = Areas();
    Npc_Employee& worker = Worker(1, {0, 0, 0});
    ProductionItem& east = Machine(false, {3, 0, 0});
    ProductionItem& west = Machine(false, {-3, 0, 0});
    ProductionItem& far = Machine(false, {0, 0, 9});
    // East and west are both 3 away from the worker, and east wins because it is listed earlier.
    // The far machine comes first to show that order only settles ties.
    areas.List_ProductionItem = {&far, &east, &west};
    EXPECT_EQ(areas.GetNearestProductionItem(worker, 1), &east);
    EXPECT_EQ(areas.nearestProductionItem.get(), &east);
    EXPECT_EQ(areas.GetNearestProductionItem(worker, 2), nullptr);
    // A query that finds nothing also clears the remembered machine, so no result of an earlier
    // query lingers.
    EXPECT_FALSE(areas.nearestProductionItem);

    ShelvesItem& lockedNear = Shelf(4, 2, 0, false, {1, 0, 0});
    ShelvesItem& openFar = Shelf(4, 2, 0, true, {0, 0, 5});
    ShelvesItem& otherKind = Shelf(2, 2, 0, true, {0, 0, 0.5f});
    // The distances are 5, 0.5 and 1. With product 4 on top the nearest shelf of all is passed
    // over for its kind, and the locked one at 1 beats the open one at 5.
    areas.List_ShelvesItem = {&openFar, &otherKind, &lockedNear};
    EXPECT_EQ(areas.GetNearestShelvesItem(worker, 1), nullptr) << "carries nothing";
    worker.List_ProductItem.emplace_back(Product(2));
    worker.List_ProductItem.emplace_back(Product(4));
    EXPECT_EQ(areas.GetNearestShelvesItem(worker, 1), &lockedNear) << "the open state is not tested";
    EXPECT_EQ(areas.GetNearestShelvesItem(worker, 3), nullptr);
    // Removing product 4 leaves product 2 on top, so the same worker now matches the other shelf;
    // section 0 reads the first section's list.
    worker.List_ProductItem.pop_back();
    EXPECT_EQ(areas.GetNearestShelvesItem(worker, 0), &otherKind);
}

TEST_F(SectionRegistryTest, WorkerSectionFollowsIdAndGuideIndex) {
    struct Case {
        int guide;
        std::vector<int> sections;  // for ids 1 to 6
    };
    // The guide index is only ever advanced here, so the count carries over between cases and
    // their guide values must rise: 30 steps for the second case, then 20 more for the third.
    int reached = 0;
    // Ids repeat in threes: 2 and 5 belong to section 2, 3 and 6 to section 3. Until the guide
    // index has opened that section, the worker serves section 1, as ids 3 and 6 still do at 30.
    for (const Case& c : {Case{0, {1, 1, 1, 1, 1, 1}}, Case{30, {1, 2, 1, 1, 2, 1}}, Case{50, {1, 2, 3, 1, 2, 3}}}) {
        for (; reached < c.guide; ++reached) UserDataManager::Instance().AddGuideIndex();
        for (int id = 1; id <= 6; ++id) {
            Npc_Employee& worker = Worker(id);
            EXPECT_EQ(worker.GetSectionIndex(), c.sections[static_cast<size_t>(id - 1)])
                << "guide " << c.guide << " id " << id;
        }
    }
}

}  // namespace
}  // namespace staff_test
