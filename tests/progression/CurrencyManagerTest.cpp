// The currencies: prices from the catalog and the slot equation, what the
// player can afford, the bar's showing, the bursts of currency particles
// and the purchases the client refuses before asking the cloud.
#include "progression/Currency/CurrencyManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/support/LogCapture.h"
#include "platform/engine/Clock.h"
#include "shell/effects/UITweens.h"
#include "shell/services/ProgressionServices.h"
#include "progression/support/CurrencyFixture.h"

namespace ProgressionTest {
namespace {

using TambleEngine::Debug;
using Manager = GI::CurrencyManager;
using Amounts = Manager::CurrencyAmounts;

// Drives the static calls of CurrencyManager against a small shop and reads the outcome from the
// handlers gold and gem, the captured log and records.notes. StartShop comes first in every test,
// because the owned amounts it sets decide what can be afforded and what the bar shows. Time moves
// when a test runs frames, so a slide, a punch or a burst is checked once right after the call and
// again after Run. Bursts go either through Manager::Emit, which also adjusts the shown amount, or
// straight to a handler's particle controller, which leaves that out.
class CurrencyManagerTest : public CurrencyFixture {
protected:
  // Counts notes equal to the whole text; a longer note that merely contains it does not count.
  std::size_t Notes(const std::string& note) const {
    return static_cast<std::size_t>(std::count(records.notes.begin(), records.notes.end(), note));
  }
  // Frames of 1/60 s for this much game time.
  void Run(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5), 1.0 / 60.0); }
  static constexpr Platform::UI::Vector3 spawn{200.0f, 150.0f, 0.0f};
};

TEST_F(CurrencyManagerTest, PricesAreTheCatalogsAndOwningExactlyThePriceIsEnough) {
  StartShop({{"GOLD", 100}, {"GEM", 5}, {"PROJECT_SLOTS", 3}});
  const auto one = Item("AVATAR_ONE");
  EXPECT_EQ(Manager::GetItemCost(*one), (Amounts{{Type::GOLD, 100}}));
  std::vector<Type> valid, affordable;
  Manager::ValidateItem(*one, valid, affordable);
  EXPECT_EQ(valid, std::vector<Type>{Type::GOLD});
  EXPECT_EQ(affordable, std::vector<Type>{Type::GOLD}) << "100 owned, price 100";
  // One coin short parts the two questions: with 99 against a price of 100 the item can still be
  // bought with GOLD, since it has a GOLD price, but it cannot be afforded. GEM fails the first
  // question already, however much of it is owned.
  Owned().SetAmount("GOLD", 99);
  EXPECT_TRUE(Manager::CanBuyItemWithCurrency(*one, Type::GOLD));
  EXPECT_FALSE(Manager::CanAffordItem(*one, Type::GOLD));
  EXPECT_FALSE(Manager::CanBuyItemWithCurrency(*one, Type::GEM));

  TestSupport::LogCapture log;
  // The catalog entry names GOLD twice. The first price of 100 stays, the later one is dropped
  // with a single error, and the GEM price of 3 is still read.
  EXPECT_EQ(Manager::GetItemCost("AVATAR_TWO"), (Amounts{{Type::GOLD, 100}, {Type::GEM, 3}})) << "the first GOLD";
  EXPECT_EQ(log.Count(std::string(Manager::fullName) +
                      ": Item cost type already existed in dictionary, something is wrong with the item price of the "
                      "item: AVATAR_TWO."),
            1u);
  EXPECT_TRUE(Manager::GetItemCost("GOLD").empty()) << "no BUY_ record, no price";
}

TEST_F(CurrencyManagerTest, TheNextSlotIsPricedByTheEquationOrNotForSale) {
  StartShop({{"GOLD", 100}, {"PROJECT_SLOTS", 5}});
  struct Case {
    const char* equation;
    int owned;
    Amounts price;
  };
  // The equation's x is not the owned count: with 5 slots owned the price is 400 = 100 * 2 + 200,
  // so x is 2. GEM follows from the gold price at about a seventh, 400 giving 57 and 100 giving
  // 14. A price of a fraction (x/3) or below zero (x - 5) means the slot is not for sale, and the
  // result is empty.
  for (const Case& c : {Case{"100 * x + 200", 5, {{Type::GOLD, 400}, {Type::GEM, 57}}},
                        Case{"max(x,1)*100", 3, {{Type::GOLD, 100}, {Type::GEM, 14}}}, Case{"x/3", 4, {}},
                        Case{"x - 5", 4, {}}, Case{"", 4, {}}}) {
    // The equation is part of the catalog, so each case loads a catalog of its own before the
    // owned count is set.
    ASSERT_FALSE(Load(ShopCatalog(c.equation)));
    Owned().SetAmount("PROJECT_SLOTS", c.owned);
    // A new capture for each case keeps one case's error out of the next one's count.
    TestSupport::LogCapture log;
    EXPECT_EQ(Manager::GetItemCost("PROJECT_SLOTS"), c.price) << c.equation;
    EXPECT_EQ(log.Count(Debug::LogType::Error), c.price.empty() ? 1u : 0u) << c.equation;
  }
}

TEST_F(CurrencyManagerTest, RewardsNameEachCurrencyOnce) {
  StartShop({{"GOLD", 100}, {"GEM", 5}});
  TestSupport::LogCapture log;
  Amounts amounts;
  // A repeated currency is not summed: GOLD 50 followed by GOLD 20 stays 50. The call still
  // succeeds and reports the duplicate in the log.
  EXPECT_TRUE(Manager::HasItemCurrency({{Item("GOLD"), 50}, {Item("GEM"), 5}, {Item("GOLD"), 20}}, amounts));
  EXPECT_EQ(amounts, (Amounts{{Type::GOLD, 50}, {Type::GEM, 5}}));
  EXPECT_EQ(log.Count(std::string(Manager::fullName) + ": Found duplicate currency type in list of rewards."), 1u);
  // Starting from GEM makes the write visible: the failed lookup still sets type to GOLD, so a
  // caller has to look at the returned bool and not at type.
  Type type = Type::GEM;
  EXPECT_FALSE(Manager::HasItemCurrency("AVATAR_ONE", type));
  EXPECT_EQ(type, Type::GOLD);
  EXPECT_TRUE(Manager::HasItemCurrency("GEM", type));
  EXPECT_EQ(type, Type::GEM);
}

TEST_F(CurrencyManagerTest, ShowingQuicklyLastsFromTheLastRequestAndAnAbsoluteRequestPinsTheBar) {
  StartShop({{"GOLD", 100}, {"GEM", 5}});
  Manager::ShowQuickly(false);
  Run(2.0);
  Manager::ShowQuickly(true);
  EXPECT_EQ(gold->CurrentDisplayAmount(), 100);
  const double second = Platform::Engine::Clock::Time();
  // This is 5.3 s after the first request but 3.3 s after the second. A wait that still ran from
  // the first request would have hidden the bar by now.
  Run(3.3);
  EXPECT_TRUE(manager->currVisible) << "3.5 s after the second request have not passed";
  Run(0.4);
  EXPECT_FALSE(manager->currVisible);
  EXPECT_GE(Platform::Engine::Clock::Time() - second, 3.5);

  Manager::SetVisible(true, true, false);
  Manager::ShowQuickly(false);
  // Longer than the 3.5 s of a quick showing, so its end would have hidden the bar if the earlier
  // SetVisible did not hold it open.
  Run(5.0);
  EXPECT_TRUE(manager->currVisible);
  Manager::SetVisible(false, true, false);
  EXPECT_FALSE(manager->currVisible);
}

TEST_F(CurrencyManagerTest, TheBarSlidesInAndPunchesWhenTheAmountGrows) {
  StartShop({{"GOLD", 100}, {"GEM", 5}});
  const auto shownMin = gold->startAnchorMin;
  EXPECT_EQ(gold->uiHolder->AnchorMin().x, shownMin.x + 1.0f) << "it starts one width to the right";
  Manager::SetVisible(true, true, true);
  Run(0.8);  // the slide and the punch of the first amounts
  EXPECT_FLOAT_EQ(gold->uiHolder->AnchorMin().x, shownMin.x);
  EXPECT_EQ(gold->amountText->Text(), "100");

  // The shell's refresh reaches the bar; a larger amount punches it.
  Owned().SetAmount("GOLD", 130);
  GI::ProgressionServices::Current().UpdateCurrencyDisplay();
  EXPECT_EQ(gold->amountText->Text(), "130");
  // The punch is over within the 0.8 s run below, so it has to be looked for before any frame
  // passes.
  EXPECT_TRUE(GI::UITweens::Runner().IsTweening(gold->transformHolder));
  EXPECT_FALSE(GI::UITweens::Runner().IsTweening(gem->transformHolder)) << "GEM did not grow";
  Run(0.8);
  EXPECT_FALSE(GI::UITweens::Runner().IsTweening(gold->transformHolder));
  // The scale must come back to exactly where it began, or repeated gains would leave the holder
  // larger or smaller.
  EXPECT_FLOAT_EQ(gold->transformHolder->LocalScale().x, 1.0f);

  Manager::SetVisible(false, true, false);
  Run(0.6);
  EXPECT_FLOAT_EQ(gold->uiHolder->AnchorMin().x, shownMin.x + 1.0f);
}

TEST_F(CurrencyManagerTest, ABurstShowsTheAmountBeforeTheGainAndCountsUpOnTheFirstArrival) {
  StartShop({{"GOLD", 150}, {"GEM", 5}});
  Manager::Emit(Type::GOLD, spawn, Strength::SMALL, 50);
  // The 150 owned already include the gain of 50, so the bar steps back to 150 - 50 = 100 and
  // catches up when the particles land.
  EXPECT_EQ(gold->CurrentDisplayAmount(), 100);
  TestSupport::LogCapture log;
  Manager::Emit(Type::GOLD, spawn, Strength::BIG, 50);
  EXPECT_EQ(log.Count(std::string(GI::CurrencyHandler::fullName) +
                      ": Didn't find a particle controller that was ready. Doing nothing..."),
            1u);
  // The refused burst must leave the shown amount alone, as no particles of its own will arrive to
  // raise it again.
  EXPECT_EQ(gold->CurrentDisplayAmount(), 100);
  Run(2.0);
  EXPECT_EQ(gold->CurrentDisplayAmount(), 150) << "the particles arrived";
  EXPECT_TRUE(gold->currencyParticleControllerList.front()->IsReady);
}

TEST_F(CurrencyManagerTest, BurstsEmitTheirCountAndTheirActionRunsOnceForAllArrivals) {
  StartShop({{"GOLD", 150}, {"GEM", 5}});
  struct Case {
    GI::CurrencyHandler* handler;
    Strength strength;
    int count;
  };
  for (const Case& c : {Case{gem, Strength::MEDIUM, 2}, Case{gold, Strength::BIG, 20}, Case{gold, Strength::SMALL, 5},
                        Case{gem, Strength::BIG, 4}}) {
    // GEM and GOLD each come up twice and reuse the same controller, so a case must end with it
    // ready or the next Emit would be refused.
    auto* controller = c.handler->currencyParticleControllerList.front();
    records.notes.clear();
    int ran = 0;
    controller->Emit(spawn, c.handler->targetCurrencyParticleTransform->Position(), c.strength, [&ran] { ++ran; });
    EXPECT_FALSE(controller->IsReady);
    // The particles are counted after one frame, while they are still in flight; after the 2 s
    // below they have arrived.
    Frames(1, 1.0 / 60.0);
    EXPECT_EQ(controller->ps->ParticleCount(), c.count);
    Run(2.0);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(controller->IsReady);
    EXPECT_GE(Notes("sound Level_Collectible"), 2u) << "the spray and each frame with arrivals";
  }
}

TEST_F(CurrencyManagerTest, AStopEndsTheBurstAndAnEmitWhileBusyKeepsTheRunningOne) {
  StartShop({{"GOLD", 150}, {"GEM", 5}});
  auto* controller = gold->currencyParticleControllerList.front();
  int first = 0, second = 0;
  const auto target = gold->targetCurrencyParticleTransform->Position();
  controller->Emit(spawn, target, Strength::SMALL, [&first] { ++first; });
  TestSupport::LogCapture log;
  controller->Emit(spawn, target, Strength::BIG, [&second] { ++second; });
  EXPECT_EQ(log.Count(std::string(GI::CurrencyParticleController::fullName) + ": Wasn't ready."), 1u);
  Frames(1, 1.0 / 60.0);
  // The count is the 5 of the running SMALL burst, neither the 20 of a BIG one nor the sum of
  // both.
  EXPECT_EQ(controller->ps->ParticleCount(), 5);
  manager->OnSceneUnloaded();
  EXPECT_TRUE(controller->IsReady);
  EXPECT_EQ(controller->ps->ParticleCount(), 0);
  // Long enough for the burst to have landed had it gone on. Neither action runs, so whoever
  // relies on an action must expect that a scene unload drops it.
  Run(2.0);
  EXPECT_EQ(first + second, 0);
}

TEST_F(CurrencyManagerTest, APurchaseTheClientCannotPayIsRefusedBeforeTheCloudIsAsked) {
  StartShop({{"GOLD", 50}, {"GEM", 5}});
  Manager::BuyItem(Item("AVATAR_ONE"), Type::GOLD, nullptr);
  Manager::BuyItem(Item("AVATAR_ONE"), Type::GEM, nullptr);
  // The whole list is compared, so any further note would fail the test. The first refusal is 50
  // owned against a price of 100, the second a currency the item has no price in, although 5 GEM
  // are owned.
  EXPECT_EQ(records.notes,
            (std::vector<std::string>{
                "error Tried buying item No-Name-Item but couldn't afford it, returning...",
                "error Tried buying item No-Name-Item but tried using a currency that can't be used to buy this item, "
                "returning..."}));
  EXPECT_EQ(Owned().Amount("GOLD"), 50);
  EXPECT_FALSE(Owned().HasItem("AVATAR_ONE"));
}

}  // namespace
}  // namespace ProgressionTest
