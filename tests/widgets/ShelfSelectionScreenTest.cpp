// The shelf dialog: confirm buttons that appear one after another, the
// selection that a tap changes and a confirm passes on, and answers taken
// once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "widgets/ClickShelf.h"
#include "widgets/DialogTemplates.h"
#include "widgets/Shelf.h"
#include "widgets/ShelfSelectionScreen.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Handle;

// Adds nothing but the inherited constructors, so an item is built from its name alone, and that
// name is what the confirm callback records.
class ContestItem final : public Shelf::SelectContent {
public:
  using SelectContent::SelectContent;
};

// The name links the registration in SetUp to Open: a test passes it to get the three-button
// layout, and leaves it out to get the default template.
constexpr const char* threeButtonScreen = "TestThreeConfirmShelfScreen";

class ShelfSelectionScreenTest : public DialogFixture {
protected:
  // The base SetUp runs first, and the template is registered before any test can open a screen by
  // its name. The items are made anew for each test, so no selection carries over.
  void SetUp() override {
    DialogFixture::SetUp();
    RegisterDialogTemplate(threeButtonScreen, [](SceneObject& root) {
      auto& screen = root.AddComponent<ShelfSelectionScreen>();
      SceneObject& panel = DialogTemplates::BuildPopUp(root);
      screen.infoText = &DialogTemplates::BuildInfoLabel(panel);
      SceneObject& shelf = Platform::UI::RectTransform::CreateObject("Shelf", &panel).GetSceneObject();
      screen.selectionShelf = &shelf.AddComponent<ClickShelf>();
      // The order of this list is the order in which the buttons appear, and so the order of the
      // digits in the pattern that the timing test compares.
      for (const char* name : {"A", "B", "C"}) {
        screen.confirmButtons.emplace_back(&DialogTemplates::BuildButton(panel, name, name, {}));
      }
      screen.cancelButton = &DialogTemplates::BuildButton(panel, "Cancel", "Cancel", {});
    });
    for (const char* name : {"Spring", "Summer", "Autumn"}) items.push_back(std::make_shared<ContestItem>(name));
  }

  // Opens a screen over all items and collects the outcome in answers. A confirm adds the item's
  // name, or "(none)" for a null item, and a cancel adds "cancel". The callback never writes
  // "destroyed", which the tests expect as the entry after the answer.
  ShelfSelectionScreen& Open(std::shared_ptr<Shelf::SelectContent> preselected,
                             const char* name = DialogTemplates::eventShelfSelectionScreen) {
    ShelfSelectionScreen& screen = Track(ShelfSelectionScreen::CreateStandardScreen(name));
    screen.Set(
        "Which contest?", std::move(preselected), items,
        [this](const std::shared_ptr<Shelf::BaseContent>& item) { answers.push_back(item ? item->name : "(none)"); },
        true, Note("cancel"));
    return screen;
  }

  // Call this only after Open, because the item's button is dereferenced without a check.
  static bool CardMarked(const std::shared_ptr<ContestItem>& item) { return item->GetButton()->GetHighlightIndicate(); }

  std::vector<std::shared_ptr<ContestItem>> items;
};

TEST_F(ShelfSelectionScreenTest, TheConfirmButtonsAppearOneAfterAnotherEveryThreeTenths) {
  ShelfSelectionScreen& screen = Open(items[0], threeButtonScreen);
  EXPECT_TRUE(UIHandler::IsUILocked());
  const auto shown = [&] {
    std::string pattern;
    for (const auto& button : screen.confirmButtons) pattern += Shown(button) ? "1" : "0";
    return pattern;
  };
  EXPECT_EQ(shown(), "000");
  // The waits stop just beside each step: 0.28 s is short of 0.3, then the totals 0.32, 0.62 and
  // 0.92 s lie just past 0.3, 0.6 and 0.9.
  Wait(0.28);
  EXPECT_EQ(shown(), "000");
  Wait(0.04);
  EXPECT_EQ(shown(), "100");
  Wait(0.3);
  EXPECT_EQ(shown(), "110");
  Wait(0.3);
  EXPECT_EQ(shown(), "111");
}

TEST_F(ShelfSelectionScreenTest, AnAppearanceDueAfterTheDialogWentDoesNothing) {
  ShelfSelectionScreen& screen = Open(items[0], threeButtonScreen);
  Wait(0.32);
  Press(*screen.confirmButtons[0]);
  // The repeated press must add no second "Spring".
  Press(*screen.confirmButtons[0]);
  EXPECT_EQ(answers, (std::vector<std::string>{"Spring", "destroyed"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
  Wait(0.7);  // the other two fall due now
  EXPECT_EQ(answers, (std::vector<std::string>{"Spring", "destroyed"}));
}

TEST_F(ShelfSelectionScreenTest, ConfirmPassesThePreselectedItemOrTheTappedOne) {
  ShelfSelectionScreen& untouched = Open(items[1]);
  // The number in the card's name is the item's zero-based place in the list, here 1 for the
  // second item.
  EXPECT_EQ(items[1]->GetButton()->GetSceneObject().Name(), "Summer_ShelfContent1");
  EXPECT_TRUE(CardMarked(items[1]));
  EXPECT_FALSE(CardMarked(items[0]));
  Wait(0.32);
  Press(*untouched.confirmButtons[0]);
  EXPECT_EQ(answers, (std::vector<std::string>{"Summer", "destroyed"}));

  answers.clear();
  ShelfSelectionScreen& tapped = Open(items[1]);
  // The card is tapped before any confirm button has appeared, so the selection must hold until
  // the confirm that follows.
  Press(*items[2]->GetButton());
  EXPECT_TRUE(CardMarked(items[2]));
  EXPECT_FALSE(CardMarked(items[1]));
  EXPECT_TRUE(items[2]->Selected());
  Wait(0.32);
  Press(*tapped.confirmButtons[0]);
  EXPECT_EQ(answers, (std::vector<std::string>{"Autumn", "destroyed"}));
}

TEST_F(ShelfSelectionScreenTest, APreselectedItemThatIsNotOnTheShelfIsPassedUnchanged) {
  // "Winter" is never added to items, so no card stands for it and none may be marked.
  const auto elsewhere = std::make_shared<ContestItem>("Winter");
  ShelfSelectionScreen& screen = Open(elsewhere);
  for (const auto& item : items) EXPECT_FALSE(CardMarked(item));
  Wait(0.32);
  Press(*screen.confirmButtons[0]);
  EXPECT_EQ(answers, (std::vector<std::string>{"Winter", "destroyed"}));
  EXPECT_EQ(screen.LastSelectedContent(), elsewhere.get());
}

TEST_F(ShelfSelectionScreenTest, CancelWaitsForTheCoolDownAndAnswersOnce) {
  ShelfSelectionScreen& screen = Open(items[0]);
  // This press comes within the cool-down and must leave no answer, not even a delayed one. Of the
  // two presses after it, only the first counts.
  Press(*screen.cancelButton);
  EXPECT_TRUE(answers.empty());
  PastCoolDown();
  Press(*screen.cancelButton);
  Press(*screen.cancelButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"cancel", "destroyed"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
}

}  // namespace
