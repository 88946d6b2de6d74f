// The desk's cashier: taken over by trigger contact, lost on exit, and what that does to paying.
#include "CustomerWorld.h"

namespace customers_test {
namespace {

class CashierTest : public CustomerWorld {
protected:
    // A customer with product 1 in hand, sent to pay.
    CharacterMovement& Buyer(const std::string& name, int productID = 1) {
        CharacterMovement& c = Spawn(name);
        // The product becomes a child of the hand, as if it had been taken from a shelf.
        auto& product = Node("Bought", c.Transf_ProductPos->position(), &c.Transf_ProductPos->gameObject())
                            .AddComponent<ProductItem>();
        product.Init(productID);
        c.currProduct = &product;
        c.RoomID = 1;
        // Comes last, as it starts the walk to the desk; product and room are in place by then.
        c.SetNpcStatus(NpcStatus::MoveToCashDesk);
        return c;
    }
};

TEST_F(CashierTest, FirstCashierInServesAndLosingItByExitStopsServing) {
    Cashier& first = HireCashier();
    // Stands inside the trigger from the start, beside the first, so its contact begins while the
    // desk is already taken.
    Cashier& second = HireCashier(kCashierPost + Vector3{0.5f, 0, 0});
    Step();
    ASSERT_EQ(desk->Cashier.get(), &first);

    first.transform().SetPosition(kAway);
    Step();
    EXPECT_FALSE(desk->Cashier) << "a cashier that stayed inside is not taken over";

    CharacterMovement& c = Buyer("Bo");
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::ArrivedCashDesk; }), 0);
    StepFor(5);
    // With no cashier the customer's own clock runs. Five seconds fill a quarter of the bar, so it
    // is full at 20.
    EXPECT_NEAR(c.float_currCashWaitTime, 5.0f, 0.05f);
    EXPECT_EQ(CoinsOnPile(*desk), 0);
    EXPECT_TRUE(c.Transf_Slider->gameObject().activeSelf());
    EXPECT_NEAR(c.Transf_SliderMask->localScale().y, 0.25f, 0.01f);

    // Only a new contact takes the desk over, so the second cashier has to leave and come back.
    // The step in between lets the exit register.
    second.transform().SetPosition(kAway);
    Step();
    second.transform().SetPosition(kCashierPost);
    ASSERT_GE(StepUntil([&] { return CoinsOnPile(*desk) > 0; }, 5), 0);
    EXPECT_EQ(desk->Cashier.get(), &second);
    // The loop above stops at the first coin; this leaves time for the rest.
    StepFor(0.5f);
    EXPECT_EQ(CoinsOnPile(*desk), 2);
}

TEST_F(CashierTest, CashierLeavingAfterServingStartedStillGetsThePaymentAndTheNextWaits) {
    Cashier& cashier = HireCashier();
    // Set to 2 so that the payment time below can be told from the default of 3 seconds.
    cashier.waitTime = 2;
    CharacterMovement& first = Buyer("First");
    ASSERT_GE(StepUntil([&] { return first.npcStatus == NpcStatus::Cashing; }), 0);
    CharacterMovement& next = Buyer("Next");
    cashier.transform().SetPosition(kAway);
    // StepUntil returns the seconds it took, or a negative number when the time runs out.
    const double paid = StepUntil([&] { return CoinsOnPile(*desk) > 0; }, 5);
    EXPECT_NEAR(paid, 2.0, 0.05);
    EXPECT_FALSE(desk->Cashier);
    EXPECT_FALSE(cashier.animator->GetBool("Cash")) << "the animation ends with the serving time";

    ASSERT_GE(
        StepUntil([&] { return next.npcStatus == NpcStatus::ArrivedCashDesk && next.targetPosData.PosIndex == 0; }), 0);
    // The limit of 25 seconds leaves room for the 20 seconds of patience.
    ASSERT_GE(StepUntil([&] { return next.npcStatus == NpcStatus::LeaveStore; }, 25), 0);
    EXPECT_GT(next.float_currCashWaitTime, next.float_maxCashWaitTime);
    EXPECT_EQ(next.Sp_Expression->sprite.rfind("Expression_Angry", 0), 0u);
    EXPECT_EQ(CoinsOnPile(*desk), 2) << "the angry customer paid nothing";
}

TEST_F(CashierTest, ProductPricedBelowTenPaysNoCoin) {
    HireCashier();
    CharacterMovement& c = Buyer("Cheap", 2);
    // Whole tens of a price below 10 are zero, yet the customer is served and leaves as usual.
    ASSERT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::LeaveStore; }), 0);
    StepFor(0.5f);
    EXPECT_EQ(CoinsOnPile(*desk), 0);
}

TEST_F(CashierTest, CashKeepsTheAnimationOnUntilWaitTimeAfterTheLastCall) {
    Cashier& cashier = HireCashier(kAway);
    // Kept away from the desk, so only the direct calls drive the animation. They come at 0 and 2
    // seconds, so with a waitTime of 3 it ends at 5: still on at 4.9, off at 5.1. Timed from the
    // first call, it would end at 3.
    Step();
    cashier.Cash();
    StepFor(2);
    cashier.Cash();
    StepFor(2.9f);
    EXPECT_TRUE(cashier.animator->GetBool("Cash"));
    StepFor(0.2f);
    EXPECT_FALSE(cashier.animator->GetBool("Cash"));
}

}  // namespace
}  // namespace customers_test
