// The notification base fills the graphic it is given before the graphic
// plays, every time it is displayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/widget_bases/BaseNotification.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

// Calls onFinished inside PlayAnimation, so a Display is over when it returns and no frames are
// needed. It keeps a reference to the journal, which must outlive it.
class RecordingGraphic final : public BaseNotification::Graphic {
public:
  explicit RecordingGraphic(std::vector<std::string>& initialJournal) : journal(initialJournal) {}
  void PlayAnimation(Utility::ActionDelegate onFinished, BaseNotification::Anchors goAnchors,
                     BaseNotification::Anchors) override {
    journal.push_back("play " + std::to_string(goAnchors.max.y));
    onFinished();
  }
  std::string text;
  std::vector<std::string>& journal;
};

class ExpNotification final : public BaseNotification {
public:
  ExpNotification(int initialAmount, std::vector<std::string>& initialJournal)
      : BaseNotification(NotificationType::EXP), amount(initialAmount), journal(initialJournal) {}
  void UpdateGraphics() override {
    // The cast is unchecked, so this notification may be displayed only with a RecordingGraphic,
    // and the graphic must already be set when this runs.
    static_cast<RecordingGraphic*>(GetGraphic())->text = "+" + std::to_string(amount);
    journal.push_back("fill");
  }
  int amount;
  std::vector<std::string>& journal;
};

// The first anchor pair has max.y 1 and the second 1.2, so "play 1.000000" also proves that the
// pairs aren't swapped; std::to_string writes six decimals.
TEST(BaseNotificationTest, DisplayFillsTheGraphicThenPlaysItAndCanBeRepeated) {
  std::vector<std::string> journal;
  RecordingGraphic graphic(journal);
  BaseNotification::GraphicSpot spot;
  ExpNotification notification(25, journal);
  EXPECT_EQ(notification.GetNotificationType(), BaseNotification::NotificationType::EXP);
  int finished = 0;
  notification.Display(graphic, spot, {{0, 0.8f}, {1, 1}}, {{0, 1}, {1, 1.2f}}, [&] { ++finished; });
  // Changed between the displays: "+40" at the end shows that the text is filled anew on the
  // second Display and not kept from the first.
  notification.amount = 40;
  notification.Display(graphic, spot, {{0, 0.8f}, {1, 1}}, {{0, 1}, {1, 1.2f}}, [&] { ++finished; });
  EXPECT_EQ(journal, (std::vector<std::string>{"fill", "play 1.000000", "fill", "play 1.000000"}));
  EXPECT_EQ(graphic.text, "+40");
  EXPECT_EQ(notification.GetGraphicSpot(), &spot);
  EXPECT_EQ(finished, 2);
}

}  // namespace
