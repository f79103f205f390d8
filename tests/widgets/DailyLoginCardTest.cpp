// A day of the daily-login calendar: the look, background and title of a
// day against the current day, and the info dialog it opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/services/ConfirmDialogService.h"
#include "widgets/DailyLoginInterface.h"
#include "widgets/support/ShelfFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::UI::Color;

// Notes each dialog asked for as "template: text" in the fixture's list. Both delegates are
// ignored, so a dialog shown here is never answered.
struct Dialogs final : ConfirmDialogService {
  explicit Dialogs(std::vector<std::string>& shownTexts) : shown(shownTexts) {}
  void Show(const std::string& templateName, const std::string& text, Utility::ActionDelegate,
            Utility::ActionDelegate) override {
    shown.push_back(templateName + ": " + text);
  }
  std::vector<std::string>& shown;
};

class DailyLoginCardTest : public ShelfFixture {
protected:
  void SetUp() override {
    ShelfFixture::SetUp();
    ConfirmDialogService::Install(std::make_unique<Dialogs>(dialogs));
  }
  void TearDown() override {
    // Takes the recorder out before the base fixture is torn down, so it doesn't stay installed
    // for a later test.
    ConfirmDialogService::Install(nullptr);
    ShelfFixture::TearDown();
  }
  // Builds a card from bare nodes under the caller's object. The fields and both arrays are wired
  // before StartUpAll, so the card finds its parts when it starts.
  DailyLoginInterface& MakeCard() {
    SceneObject& node = RectTransform::CreateObject("Day", &caller->GetSceneObject()).GetSceneObject();
    DailyLoginInterface& card = node.AddComponent<DailyLoginInterface>();
    const auto child = [&](const std::string& name) -> SceneObject& {
      return RectTransform::CreateObject(name, &node).GetSceneObject();
    };
    card.rewardBackgroundImage = &child("Background").AddComponent<Platform::UI::Image>();
    card.titleText = &child("Title").AddComponent<Platform::UI::Label>();
    card.infoText = &child("Info").AddComponent<Platform::UI::Label>();
    card.visualImage = &child("Visual").AddComponent<Platform::UI::RawImage>();
    // Three separate sprites, so that comparing pointers tells which background was picked.
    for (int i = 0; i < 3; ++i) card.dailyLoginBackgrounds.push_back(std::make_shared<Platform::UI::Sprite>());
    card.LockedArray() =
        std::vector<Platform::Engine::Handle<RectTransform>>{&RectTransform::CreateObject("Lock", &node)};
    card.HighlightArray() =
        std::vector<Platform::Engine::Handle<RectTransform>>{&RectTransform::CreateObject("Glow", &node)};
    StartUpAll(node);
    return card;
  }
  std::vector<std::string> dialogs;
};

TEST_F(DailyLoginCardTest, EachDayGetsItsLookBackgroundAndTitle) {
  // `day` and `current` count from zero while the title counts from one: day 6 reads "Day 7".
  // `locked`, `attention` and `info` are the expected states of the lock, the glow and the info
  // text.
  struct Case {
    int day, current;
    Color background;
    bool locked, attention, info;
    int backgroundIndex;
    std::string title, text;
  };
  // Day 6 against 3 is a future day, day 2 against 4 a past one, and the other rows are the
  // current day. A past day is tinted and locked and hides its info text; only the current day
  // asks for attention. Days 2 and 5 share background 1, days 6 and 9 background 2.
  const std::vector<Case> cases = {
      {0, 0, Color::White(), false, true, true, 0, "Day 1", DailyLoginInterface::currentDayText},
      {6, 3, Color::White(), false, false, true, 2, "Day 7", DailyLoginInterface::futureDayText},
      {2, 4, DailyLoginInterface::previousDayColor, true, false, false, 1, "Day 3",
       DailyLoginInterface::previousDayText},
      {5, 5, Color::White(), false, true, true, 1, "Day 6", DailyLoginInterface::currentDayText},
      {9, 9, Color::White(), false, true, true, 2, "Day 10", DailyLoginInterface::currentDayText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new card for each case, so nothing an earlier SetDay left behind can make a later case
    // pass.
    DailyLoginInterface& card = MakeCard();
    card.SetDay(c.day, c.current);
    EXPECT_EQ(card.rewardBackgroundImage->GetColor(), c.background);
    EXPECT_EQ(card.GetHighlightLocked(), c.locked);
    EXPECT_EQ(card.GetHighlightIndicate(), c.attention);
    EXPECT_EQ(card.infoText->GetSceneObject().ActiveSelf(), c.info);
    EXPECT_TRUE(card.visualImage->GetSceneObject().ActiveSelf());
    EXPECT_EQ(card.rewardBackgroundImage->GetSprite(),
              card.dailyLoginBackgrounds[static_cast<std::size_t>(c.backgroundIndex)]);
    EXPECT_EQ(card.titleText->Text(), c.title);
    EXPECT_EQ(card.InfoConfirmScreenText(), c.text);
  }
}

TEST_F(DailyLoginCardTest, TheInfoDialogShowsTheDaysTextAndNothingBeforeADayIsSet) {
  DailyLoginInterface& card = MakeCard();
  // Without a SetDay there is no day to describe, so no dialog may be asked for.
  card.DisplayInfo();
  EXPECT_TRUE(dialogs.empty());
  // Day 1 against current day 2 is a past day, which gives the "already claimed" text below.
  card.SetDay(1, 2);
  card.DisplayInfo();
  EXPECT_EQ(dialogs,
            (std::vector<std::string>{"BasicConfirmScreen: Good Job!<br>You have already claimed this reward!"}));
}

}  // namespace
