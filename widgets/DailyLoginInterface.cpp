/*
 * Dresses one calendar card according to where its day lies relative to the current one. SetDay
 * picks one of three looks, all applied by SetLook, then sets the background and title; SetLook
 * also stores the text that DisplayInfo later shows.
 */
#include "widgets/DailyLoginInterface.h"

#include "shell/services/ConfirmDialogService.h"

namespace TambleEngine::GraphicalInterface {

int DailyLoginInterface::BackgroundIndex(int day) {
  if (day <= 0) return 0;
  return day <= 5 ? 1 : 2;
}

// SetDay(3, 5) gives the claimed look, background 1 and the title "Day 4", as days count from 0
// but are shown from 1.
void DailyLoginInterface::SetDay(int day, int currentDay) {
  if (day < currentDay) {
    SetPreviousDay();
  } else if (day == currentDay) {
    SetCurrentDay();
  } else {
    SetFutureDay();
  }
  const auto index = static_cast<std::size_t>(BackgroundIndex(day));
  // With too few backgrounds authored, the image keeps the sprite it has.
  if (rewardBackgroundImage && index < dailyLoginBackgrounds.size()) {
    rewardBackgroundImage->SetSprite(dailyLoginBackgrounds[index]);
  }
  const std::string title = "Day " + std::to_string(day + 1);
  if (titleText) {
    titleText->SetText(title);
  } else {
    SetText(title);
  }
}

void DailyLoginInterface::SetPreviousDay() { SetLook(previousDayColor, true, false, false, previousDayText); }

void DailyLoginInterface::SetCurrentDay() { SetLook(Platform::UI::Color::White(), false, true, true, currentDayText); }

void DailyLoginInterface::SetFutureDay() { SetLook(Platform::UI::Color::White(), false, false, true, futureDayText); }

// Sets every part each time, so a card can change from one look to another without leftovers.
void DailyLoginInterface::SetLook(Platform::UI::Color background, bool lockedLook, bool attention, bool showInfo,
                                  const char* text) {
  if (rewardBackgroundImage) rewardBackgroundImage->SetColor(background);
  SetHighlightLocked(lockedLook, true);
  SetHightlightIndicate(attention, true);
  if (visualImage) visualImage->GetSceneObject().SetActive(true);
  if (infoText) infoText->GetSceneObject().SetActive(showInfo);
  infoConfirmScreenText = text;
}

void DailyLoginInterface::DisplayInfo() const {
  if (infoConfirmScreenText.empty()) return;
  ConfirmDialogService::Current().Show(ConfirmDialogService::basicConfirmScreen, infoConfirmScreenText, {}, {});
}

}  // namespace TambleEngine::GraphicalInterface
