// The contest picker's dialog: one card per entry with the preselected one
// marked, and the confirmed or cancelled answer handed back once.
#include "front_end/contests/ContestPickerDialog.h"

#include <gtest/gtest.h>

#include "shell/utility/UtilityTemplates.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/ShelfSelectionScreen.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Events::ContestPickerServices;
using Choice = Events::EventServices::Choice;

// Opens the dialog through ContestPickerServices and reads it back from the scene. Open hands over
// a fixed list of three entries and two callbacks that append to the inherited answers list. The
// tests then press a button on the returned screen and compare the whole list, so a missing answer
// and a repeated one both fail.
class ContestPickerDialogTest : public DialogFixture {
protected:
  ShelfSelectionScreen* Open(std::size_t preselected) {
    const bool shown = picker.OpenSelection(
        "Publish into a contest?", {{std::nullopt, "NullEvent"}, {11, "Paper Castles"}, {12, "Winter Caves"}},
        preselected, [this](std::size_t index) { answers.push_back("confirm " + std::to_string(index)); },
        [this] { answers.push_back("cancel"); });
    EXPECT_TRUE(shown);
    const auto screens = Utility::GetAllObjectsInScene<ShelfSelectionScreen>();
    // A null result lets the caller's ASSERT_NE end the test before the screen is used.
    return screens.empty() ? nullptr : screens.back();
  }

  ContestPickerServices picker;
};

TEST_F(ContestPickerDialogTest, ConfirmingGivesThePreselectedEntrysIndex) {
  // The entry without an id counts as position 0, so index 2 is Winter Caves. The answer carries
  // that position and not the contest id 12.
  ShelfSelectionScreen* screen = Open(2);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->LastSelectedContent(), nullptr);
  const auto* selected = dynamic_cast<Shelf::EventContent*>(screen->LastSelectedContent());
  ASSERT_NE(selected, nullptr);
  ASSERT_TRUE(selected->Event());
  EXPECT_EQ(selected->Event()->GetName(), "Winter Caves");
  Wait(0.32);
  Press(*screen->confirmButtons[0]);
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm 2"}));
}

TEST_F(ContestPickerDialogTest, CancellingAnswersCancel) {
  ShelfSelectionScreen* screen = Open(0);
  ASSERT_NE(screen, nullptr);
  PastCoolDown();
  Press(*screen->cancelButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"cancel"}));
}

}  // namespace
