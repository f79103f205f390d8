// GoTo, Back and BackToPrevious on the seven-page shop: which page is current
// and which canvas pages show after each flow, the hooks a move runs, and the
// report callbacks that reach the opener of a flow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/SafeAreaManager.h"
#include "shell/support/UIFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using State = ReportCallback::ReportCallbackState;

// A Step receives the fixture as an argument and reads its page pointers when it runs. This
// matters because the table tests rebuild the fixture for each case, so a pointer captured earlier
// would be stale.
class PageNavigationTest : public ShopFixture {
protected:
  using Step = std::function<void(PageNavigationTest&)>;

  // Opens the menu, as the main-menu section does first.
  static void Open(PageNavigationTest& t) { t.menu->GoTo(); }
};

TEST_F(PageNavigationTest, FlowsEndOnTheRightPageWithTheRightPagesShown) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string current;
    std::vector<std::string> visible;
  };
  const auto shopGoTo = [](PageNavigationTest& t) { t.shop->GoTo(); };
  const auto offerGoTo = [](PageNavigationTest& t) { t.offer->GoTo(); };
  const auto settingsGoTo = [](PageNavigationTest& t) { t.settings->GoTo(); };
  // Menu passes on to Home, and Offer, under Shop, passes on to Checkout. So opening, then Shop,
  // then Offer ends on Checkout with Menu and Shop still shown, while Offer itself is not.
  // Settings hides the pages around it except the protected Currency bar.
  const std::vector<Case> cases = {
      {"a tab bar passes on to its first tab and brings its protected bar", {Open}, "Home",
       {"Currency", "Home", "Menu"}},
      {"a tab hides its sibling tab", {Open, shopGoTo}, "Shop", {"Currency", "Menu", "Shop"}},
      {"a pass-through chain ends at its last target, with the path shown", {Open, shopGoTo, offerGoTo},
       "Checkout", {"Checkout", "Currency", "Menu", "Shop"}},
      {"back goes to the parent", {Open, shopGoTo, offerGoTo, [](auto& t) { t.checkout->Back(); }}, "Shop",
       {"Currency", "Menu", "Shop"}},
      {"back to a root tab bar goes on to its pass-through target", {Open, shopGoTo, [](auto& t) { t.shop->Back(); }},
       "Home", {"Currency", "Home", "Menu"}},
      {"back-to-previous skips pass-through pages", {Open, offerGoTo, [](auto& t) { t.checkout->BackToPrevious(); }},
       "Home", {"Currency", "Home", "Menu"}},
      {"an exclude-all page leaves the protected bar shown", {Open, settingsGoTo}, "Settings",
       {"Currency", "Settings"}},
      {"back-to-previous from a root page", {Open, settingsGoTo, [](auto& t) { t.settings->BackToPrevious(); }},
       "Home", {"Currency", "Home", "Menu"}},
      {"back from a root page without a back target stays", {Open, settingsGoTo, [](auto& t) { t.settings->Back(); }},
       "Settings", {"Currency", "Settings"}},
      {"a descendant that was current does not become the previous page",
       {Open, shopGoTo, offerGoTo, [](auto& t) { t.checkout->Back(); }, [](auto& t) { t.shop->BackToPrevious(); }},
       "Home", {"Currency", "Home", "Menu"}},
      {"A, B, A does not link A back to B; back-to-previous stops at the tab bar",
       {Open, settingsGoTo, [](auto& t) { t.home->GoTo(); }, [](auto& t) { t.home->BackToPrevious(); }}, "Menu",
       {"Currency", "Menu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once, so each case tears down first and starts with
    // no current page. The last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    for (const Step& step : c.steps) step(*this);
    EXPECT_EQ(Current(), c.current);
    // The expected names are in alphabetical order, so the check is about which pages show and not
    // about their drawing order.
    EXPECT_EQ(Visible(), c.visible);
    // No frames are run between the steps, so the moves have to finish inside the calls and leave
    // nothing queued.
    EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 0);
    EXPECT_FALSE(UIHandler::IsProcessingElement());
  }
}

TEST_F(PageNavigationTest, MovesRunTheLeaveAndEnterHooksOfTheRightPages) {
  Open(*this);
  // TakeHooks also empties the record, so each later check sees only the hooks of its own move.
  // Menu is entered fully before it is left for Home.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Menu.OnGoTo", "Menu.OnEnter", "Menu.OnLeave(Home)", "Home.OnGoTo",
                                                    "Home.OnEnter"}));
  shop->GoTo();
  // Menu has no hook here, because the move between two of its tabs neither leaves nor enters it.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Home.OnLeave(Shop)", "Shop.OnGoTo", "Shop.OnEnter"}));
  shop->Back();
  // Going back enters Menu before its OnBack, and Menu then passes on. Home is entered without
  // OnGoTo, as this pass comes from a back and not from a go-to.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Shop.OnBack", "Shop.OnLeave(Menu)", "Menu.OnEnter", "Menu.OnBack",
                                                    "Menu.OnLeave(Home)", "Home.OnEnter"}));
}

TEST_F(PageNavigationTest, StartUpBuildsThePageTree) {
  EXPECT_EQ(offer->PassBackTo(), shop);  // a pass-through page goes back to its parent
  EXPECT_EQ(menu->PassBackTo(), nullptr);
  EXPECT_EQ(checkout->GetParent(), shop);
  // GetChildren lists descendants at every depth, so Offer and Checkout appear although they sit
  // under Shop. GetFirstLevelChildren stops at the two tabs.
  EXPECT_EQ(menu->GetChildren(), (std::vector<UIObject*>{home, shop, offer, checkout}));
  EXPECT_EQ(menu->GetFirstLevelChildren(), (std::vector<UIObject*>{home, shop}));
  EXPECT_EQ(checkout->MyUIPage()->MyUIObject(), checkout);
  EXPECT_EQ(Visible(), std::vector<std::string>{});
  EXPECT_EQ(Current(), "none");
}

TEST_F(PageNavigationTest, PagesOnTheWayOfAPassThroughChainAreEnteredWithTheirOwnExclusions) {
  std::vector<std::string> atOfferEntry;
  // The shown pages must be recorded during the entry, since Offer is no longer shown once the
  // chain reaches Checkout.
  offer->onEnter = [&] { atOfferEntry = Visible(); };
  Open(*this);
  offer->GoTo();
  EXPECT_EQ(atOfferEntry, (std::vector<std::string>{"Currency", "Menu", "Offer"}));  // exclude-parent hid Shop
  // The stored previous page is the direct one, even a pass-through page. Skipping such pages is
  // done by BackToPrevious when it runs.
  EXPECT_EQ(checkout->PreviousUIObject(), offer);
  // After the chain the pass-through page holds an instant move type.
  EXPECT_EQ(offer->GetMoveUIType().moveVisualType, UIHandler::MoveVisualType::INSTANT);
}

TEST_F(PageNavigationTest, ReportCallbacksReachTheOpenerOfAFlowExactlyOnce) {
  struct Case {
    const char* name;
    std::vector<std::function<void(PageNavigationTest&, const std::shared_ptr<ReportCallback>&)>> steps;
    std::vector<State> received;
  };
  // Only Shop is opened with a receiver. The steps that follow decide whether a later page gets it
  // too.
  const auto openShop = [](PageNavigationTest& t, const std::shared_ptr<ReportCallback>& callback) {
    Open(t);
    t.shop->GoTo(callback, nullptr);
  };
  // A plain go-to hands the receiver along the chain, so Checkout can report for Shop. A go-to
  // with only an on-enter action does not: Settings keeps its own receiver, which is none, and
  // nothing arrives. A report uses the receiver up, so a second one is lost.
  const std::vector<Case> cases = {
      {"the last page of a go-to chain reports to the opener",
       {openShop, [](auto& t, auto&) { t.offer->GoTo(); }, [](auto& t, auto&) { t.checkout->ReportBack(true); }},
       {State::SUCCESS}},
      {"a second report reaches nobody",
       {openShop, [](auto& t, auto&) { t.shop->ReportBack(false); }, [](auto& t, auto&) { t.shop->ReportBack(true); }},
       {State::FAILED}},
      {"a report by name", {openShop, [](auto& t, auto&) { t.shop->ReportBack("ABORT"); }}, {State::ABORT}},
      {"a page's canvas page reports for it",
       {openShop, [](auto& t, auto&) { t.shop->MyUIPage()->ReportBack(State::SUCCESS); }}, {State::SUCCESS}},
      {"a go-to with an on-enter action keeps the page's own receiver",
       {openShop, [](auto& t, auto&) { t.settings->GoTo([] {}); }, [](auto& t, auto&) { t.settings->ReportBack(true); }},
       {}},
      {"back hands a page its own receiver",
       {openShop, [](auto& t, auto&) { t.offer->GoTo(); }, [](auto& t, auto&) { t.checkout->Back(); },
        [](auto& t, auto&) { t.shop->ReportBack(true); }},
       {State::SUCCESS}},
      {"a go-to taking the previous callback", {openShop, [](auto& t, auto&) {
         // Passing true takes over the receiver of the page being left, so the report from
         // Settings reaches the opener of Shop.
         t.settings->GoTo(true, nullptr);
         t.settings->ReportBack(false);
       }},
       {State::FAILED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<State> received;
    // The callback refers to this iteration's list, so it must not be called after the iteration
    // ends, even if a page still holds it.
    auto callback = std::make_shared<ReportCallback>([&](State state) { received.push_back(state); });
    for (const auto& step : c.steps) step(*this, callback);
    EXPECT_EQ(received, c.received);
  }
}

TEST_F(PageNavigationTest, ReportBackByAnUnknownNameIsLoggedAndThrown) {
  TestSupport::LogCapture captured;
  // Names are matched with their case: "ABORT" is accepted in the table above, "Abort" is not. The
  // error is logged as well as thrown.
  EXPECT_THROW(shop->ReportBack("Abort"), std::invalid_argument);
  EXPECT_TRUE(captured.Contains("Couldn't find ReportCallbackState by string, please check the spelling on: Abort",
                                TambleEngine::Debug::LogType::Error));
  // Without a receiver a valid report is only logged at the ordinary level and does not throw.
  shop->ReportBack(State::ABORT);
  EXPECT_TRUE(captured.Contains(
      "TestSupport.ShopPage.ReportBack: There was no ReportCallback to be called.", TambleEngine::Debug::LogType::Log));
}

TEST_F(PageNavigationTest, GoToCallbacksRunOnEveryEntryUntilReplaced) {
  Open(*this);
  // Drops the hooks of the opening moves, so the check below covers Shop alone.
  TakeHooks();
  int shopEntered = 0;
  shop->GoTo([&] { ++shopEntered; });
  EXPECT_EQ(shopEntered, 1);
  shop->GoTo([&] { shopEntered += 10; });  // the current page: only the on-enter callback runs
  EXPECT_EQ(shopEntered, 11);
  // One set of hooks for two go-to calls shows that the second one made no move.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Home.OnLeave(Shop)", "Shop.OnGoTo", "Shop.OnEnter"}));
  offer->GoTo();
  checkout->Back();  // Shop is entered again by Back and runs its last go-to callback again
  EXPECT_EQ(Current(), "Shop");
  // The second callback replaced the first, so 11 grows by 10 to 21. With the first one still
  // stored it would be 12.
  EXPECT_EQ(shopEntered, 21);
}

TEST_F(PageNavigationTest, AGoToRequestedFromOnEnterRunsTheNewPagesCallbackTwice) {
  Open(*this);
  int shopCallback = 0;
  int settingsCallback = 0;
  std::vector<std::vector<std::string>> shownAtSettingsCallback;
  shop->onEnter = [&] {
    settings->GoTo([&] {
      ++settingsCallback;
      // Recording the shown pages at each run tells the two runs apart: Shop is still up in the
      // first and Settings in the second.
      shownAtSettingsCallback.push_back(Visible());
    });
  };
  shop->GoTo([&] { ++shopCallback; });
  // The first run happens in Shop's move, before Settings is shown; the
  // second when Settings is entered. Shop's own callback never runs.
  EXPECT_EQ(settingsCallback, 2);
  EXPECT_EQ(shopCallback, 0);
  EXPECT_EQ(Current(), "Settings");
  EXPECT_EQ(shownAtSettingsCallback, (std::vector<std::vector<std::string>>{{"Currency", "Menu", "Shop"},
                                                                            {"Currency", "Settings"}}));
}

TEST_F(PageNavigationTest, LookupsMatchExactTypesAmongEngagedPages) {
  EXPECT_EQ(UIHandler::TryGetUIObject<TestSupport::ShopPage>(), shop);
  EXPECT_EQ(UIHandler::TryGetUIObject<TestSupport::CheckoutPage>(shop), checkout);
  // The page passed in limits the search to its descendants, and Settings is not below Shop.
  EXPECT_EQ(UIHandler::TryGetUIObject<TestSupport::SettingsPage>(shop), nullptr);
  // The base type finds nothing because a plain lookup wants the exact type.
  EXPECT_EQ(UIHandler::TryGetUIObject<TestSupport::TestPage>(), nullptr);
  // With true, derived types count as well, so the four pages below Menu match: Home, Shop, Offer
  // and Checkout.
  EXPECT_EQ(UIHandler::TryGetAllUIObjectsOfType<TestSupport::TestPage>(menu, true).size(), 4u);
  // Offer is a grandchild of Menu, one level too deep for this lookup.
  EXPECT_EQ(UIHandler::TryGetUIObjectInFirstLevelChildren<TestSupport::OfferPage>(menu), nullptr);
  EXPECT_EQ(UIHandler::TryGetUIObjectInParents<TestSupport::MenuPage>(checkout), menu);
  // With true, a failed lookup throws instead of returning null.
  EXPECT_THROW(UIHandler::TryGetUIObject<TestSupport::SaleShopPage>(nullptr, true), std::runtime_error);

  // Disengaging moves the page into the disabled set, where it is still found by its id but no
  // longer by type. Engaging it again undoes this.
  shop->SetEngaged(false, true);
  EXPECT_EQ(UIHandler::TryGetUIObject<TestSupport::ShopPage>(), nullptr);
  EXPECT_EQ(UIHandler::Instance()->UIObjects(UIHandler::PageState::DISABLED).count(shop->UniqueID()), 1u);
  shop->SetEngaged(true, true);
  EXPECT_EQ(UIHandler::TryGetUIObject<TestSupport::ShopPage>(), shop);
}

TEST_F(PageNavigationTest, ADisengagedPageCannotBeShownAndAProtectedOneRefusesToHide) {
  Open(*this);
  // The second argument forces the change. Without it the protected bar ignores the request to
  // hide.
  currency->SetUIObjectActive(false, false);
  EXPECT_TRUE(currency->GetActiveState());
  currency->SetUIObjectActive(false, true);
  EXPECT_FALSE(currency->GetActiveState());

  shop->SetEngaged(false, true);
  shop->SetUIObjectActive(true, false);
  EXPECT_FALSE(shop->GetActiveState());
  shop->GoTo();  // the move runs, but Shop cannot be shown
  EXPECT_EQ(Current(), "Shop");
  // Home was hidden by the move and Shop could not replace it. Currency is still missing because
  // it was forced off above and the move does not bring it back.
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Menu"}));
}

TEST_F(PageNavigationTest, EnteredPagesFitTheirContentAreaToTheSafeAreaAndSwitchItsBorders) {
  using Platform::UI::Vector2;
  auto& content = Platform::UI::RectTransform::CreateObject("Content", &home->MyUIPage()->GetSceneObject());
  // The area starts with centred anchors and a size of its own, so all the values checked below
  // have to be changed by the entry.
  content.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {10.0f, 10.0f}, {50.0f, 50.0f});
  home->MyUIPage()->SetContentAreaRoot(&content);
  Open(*this);
  const SafeAreaManager::MinMax safe = SafeAreaManager::Instance()->MinMaxView();
  EXPECT_EQ(content.AnchorMin(), safe.min);
  EXPECT_EQ(content.AnchorMax(), safe.max);
  // With zero offsets the anchors alone set the edges, so the area matches the safe area exactly.
  EXPECT_EQ(content.OffsetMin(), (Vector2{0.0f, 0.0f}));
  EXPECT_EQ(content.OffsetMax(), (Vector2{0.0f, 0.0f}));
  EXPECT_TRUE(SafeAreaManager::Instance()->UseBorders());
  settings->GoTo();  // no content area: no borders
  EXPECT_FALSE(SafeAreaManager::Instance()->UseBorders());
}

}  // namespace
