// One day of the daily-login calendar: its reward, its number and whether
// it lies in the past, today or the future. Nothing drives a calendar yet;
// the card is ready for one. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "widgets/FrontEndCards.h"

namespace TambleEngine::GraphicalInterface {

class DailyLoginInterface : public RewardCardInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::DailyLoginInterface>();
  static constexpr Platform::UI::Color previousDayColor{0.6f, 0.6f, 0.6f, 1.0f};
  static constexpr const char* previousDayText = "Good Job!<br>You have already claimed this reward!";
  static constexpr const char* currentDayText = "You received this reward today for logging in.";
  static constexpr const char* futureDayText = "Come back another day to claim this reward!";
  std::string ClassName() const override { return className; }

  // Days count from 0.
  virtual void SetDay(int day, int currentDay);
  void SetPreviousDay();
  void SetCurrentDay();
  void SetFutureDay();
  // The day's text in the basic confirm dialog; nothing before a day is set.
  void DisplayInfo() const;
  const std::string& InfoConfirmScreenText() const { return infoConfirmScreenText; }
  // 0 for the first day, 1 for days 2 to 6, 2 from day 7 on.
  static int BackgroundIndex(int day);

  // --- Authored data ---
  std::vector<std::shared_ptr<const Platform::UI::Sprite>> dailyLoginBackgrounds;
  Platform::Engine::Handle<Platform::UI::Image> rewardBackgroundImage;
  Platform::Engine::Handle<Platform::UI::Label> titleText;
  Platform::Engine::Handle<Platform::UI::Label> infoText;
  Platform::Engine::Handle<Platform::UI::RawImage> visualImage;

private:
  void SetLook(Platform::UI::Color background, bool lockedLook, bool attention, bool showInfo, const char* text);

  std::string infoConfirmScreenText;
};

}  // namespace TambleEngine::GraphicalInterface
