// What a shared level's link opens in the game: the offer is a real dialog
// (its sort order under the loading screen, its buttons as the link asks,
// the link's names escaped), and opening the level narrows the level
// browser to it on the Play tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "front_end/browsing/SharedLevelScreens.h"
#include "front_end/support/BrowsingFixture.h"
#include "online/SocialLinkManager.h"
#include "platform/ui/RichText.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/scenes/SceneHandler.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"

namespace {

using namespace BrowsingTest;
using Links = TambleEngine::Network::SocialLinkManager;

class SharedLevelScreensTest : public BrowsingFixture {
protected:
  void SetUp() override {
    BrowsingFixture::SetUp();
    if (HasFatalFailure()) return;
    GI::DialogTemplates::Register();
    GI::SharedLevelScreens::Install();
    GI::SceneHandler::SetCurrentSceneIndex(GI::SceneHandler::SceneIndex::MAINMENU);
    Enter();
  }
  void TearDown() override {
    Links::Reset();
    GI::SceneHandler::SetCurrentSceneIndex(GI::SceneHandler::SceneIndex::NONE);
    GI::DialogTemplates::Unregister();
    BrowsingFixture::TearDown();
  }

  static Links::LevelInfo Level(const std::string& name, const std::string& creator) {
    Links::LevelInfo info;
    info.LevelID = "levels/bob/" + name + ".lvl";
    info.LevelName = name;
    info.CreatorName = creator;
    return info;
  }
  // Whether the browser's first page was asked afresh for that level alone.
  bool AskedFreshFor(const std::string& levelKey) const {
    return std::any_of(browsing->requests.begin(), browsing->requests.end(), [&](const auto& request) {
      return request.refresh && request.search.PageNr == 0 && request.search.LevelInfo &&
             request.search.LevelInfo->LevelID == levelKey;
    });
  }
  static std::vector<GI::ConfirmScreen*> Shown() {
    return GI::Utility::UtilityObject()->GetComponentsInChildren<GI::ConfirmScreen>();
  }
};

TEST_F(SharedLevelScreensTest, TheOfferIsARealDialogUnderTheLoadingScreenWithTheLinksOwnButtons) {
  struct Case {
    bool cancelButton;
    bool nativeButtons;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.cancelButton);
    int confirmed = 0;
    Links::ConfirmRequest request;
    request.text = Links::PlayPrompt(Level("<b>Hills</b>", "Bob"));
    request.cancelButton = c.cancelButton;
    request.nativeButtons = c.nativeButtons;
    request.sortOrder = GI::SortingOrderUIManager::loadingScreenSortOrder - 1;
    request.onConfirm = [&confirmed] { ++confirmed; };
    const std::size_t before = Shown().size();
    Links::CurrentScreens().ShowConfirm(request);
    Frames(20);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), before + 1);
    GI::ConfirmScreen& offer = *shown.back();
    // Another player's words show as typed, not as markup.
    EXPECT_EQ(offer.infoText->Text(), request.text);
    EXPECT_NE(Platform::UI::RichText::PlainText(offer.infoText->Text()).find("<b>Hills</b>"), std::string::npos);
    EXPECT_EQ(offer.cancelButton->GetSceneObject().ActiveSelf(), c.cancelButton);
    ASSERT_NE(offer.GetCanvas(), nullptr);
    EXPECT_EQ(offer.GetCanvas()->SortingOrder(), GI::SortingOrderUIManager::loadingScreenSortOrder - 1);
    EXPECT_TRUE(dialogs->shown.empty());
    // The confirm answers once, however often it is pressed.
    offer.ForceConfirm();
    offer.ForceConfirm();
    Frames(10);
    EXPECT_EQ(confirmed, 1);
  }
}

TEST_F(SharedLevelScreensTest, OpeningTheLinkedLevelNarrowsTheBrowserToItOnThePlayTab) {
  ASSERT_NE(GI::UIObject::CurrentUIObject(), browser);
  EXPECT_TRUE(Links::CurrentScreens().InMainMenu());
  GI::SceneHandler::SetCurrentSceneIndex(GI::SceneHandler::SceneIndex::EDIT);
  EXPECT_FALSE(Links::CurrentScreens().InMainMenu());
  GI::SceneHandler::SetCurrentSceneIndex(GI::SceneHandler::SceneIndex::MAINMENU);
  // Contest id 1 stands for no contest: the level browser opens.
  EXPECT_FALSE(Links::CurrentScreens().HasEvent(1));
  browsing->requests.clear();
  Links::CurrentScreens().OpenLevelBrowser(Level("Hills", "Bob"));
  Frames(40);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), browser);
  EXPECT_EQ(HubTest::MenuSelectionTab::CurrentTabType(), HubTest::Tab::Play);
  ASSERT_FALSE(browsing->requests.empty());
  EXPECT_TRUE(AskedFreshFor("levels/bob/Hills.lvl"));
  // A second link while the browser shows asks again for that level.
  browsing->requests.clear();
  Links::CurrentScreens().OpenLevelBrowser(Level("Dunes", "Bob"));
  Frames(10);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), browser);
  EXPECT_TRUE(AskedFreshFor("levels/bob/Dunes.lvl"));
}

}  // namespace
