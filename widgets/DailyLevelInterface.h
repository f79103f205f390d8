// A daily level's card: a level card bound to its daily level, with the
// daily looks (beaten, unbeaten, prompt to beat) and the completed look
// that its animator plays two frames after it is asked. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/TypeName.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Color.h"
#include "platform/ui/RectTransform.h"
#include "widgets/FrontEndShelfViews.h"
#include "widgets/LevelMetaDataInterface.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;

class DailyLevelInterface : public LevelMetaDataInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::DailyLevelInterface>();
  static constexpr std::string_view promptBeatGraphicsKey = "PROMPT_BEAT";
  static constexpr std::string_view completedAnimKey = "Completed";
  static constexpr Platform::UI::Color completedColor{224.0f / 255.0f, 239.0f / 255.0f, 148.0f / 255.0f, 1.0f};
  std::string ClassName() const override { return className; }

  virtual void SetDailyLevel(std::shared_ptr<const DailyLevelView> level);
  const std::shared_ptr<const DailyLevelView>& GetDailyLevel() const { return dailyLevel; }
  // Only through SetDailyLevel: alone it logs and shows nothing.
  void SetLevelMetaData(std::shared_ptr<const LevelMetaDataView> levelMetaData) override;
  void UpdateBeatenLevel() override;
  virtual void UpdateDailyLevelCompletedGraphics();
  virtual void UpdateCompletedOnEnable(bool update) { updateCompletedOnEnable = update; }
  virtual void PromptBeatLevel(bool active) { SetLook(promptBeatGraphicsKey, active, true); }
  // Fills the spot: moved under it, its input heard through the caller.
  void SetFollowTransform(Platform::UI::RectTransform& spot, CanvasEventCaller& caller);
  // Whether the card reacts to the pointer.
  bool LockedDailyLevelGraphics();
  void SetLockedDailyLevelGraphics(bool on);
  void SetActive(bool active) override;

  // --- Authored data ---
  std::shared_ptr<Platform::UI::Animator> dailyLevelCompletedAnimHandler;
  bool keepAnimatorStateOnDisable = true;

private:
  std::shared_ptr<const DailyLevelView> dailyLevel;
  bool updateCompletedOnEnable = false;
  bool binding = false;
};

}  // namespace TambleEngine::GraphicalInterface
