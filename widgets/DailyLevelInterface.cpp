/*
 * Binds a level card to a daily level and keeps its beaten and completed looks in step with it.
 * SetDailyLevel is the way in: it stores the level, clears the looks of the previous one and
 * passes the metadata on to the base card. The completed look follows separately and delayed,
 * through UpdateDailyLevelCompletedGraphics, which also refreshes the stars.
 */
#include "widgets/DailyLevelInterface.h"

#include "foundation/Debug.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/UIEventListener.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/LevelCardServices.h"

namespace TambleEngine::GraphicalInterface {

void DailyLevelInterface::SetDailyLevel(std::shared_ptr<const DailyLevelView> level) {
  dailyLevel = std::move(level);
  SetAllCustomHighlightDeactive();
  if (dailyLevelCompletedAnimHandler) dailyLevelCompletedAnimHandler->SetBool(completedAnimKey, false);
  ResetColorChangeImages();
  // Lets a null level through: dailyLevel is then empty, and without the flag the call below would
  // be refused with an error and not reach the base card.
  binding = true;
  SetLevelMetaData(dailyLevel ? dailyLevel->MetaData() : nullptr);
  binding = false;
}

void DailyLevelInterface::SetLevelMetaData(std::shared_ptr<const LevelMetaDataView> levelMetaData) {
  if (!dailyLevel && !binding) {
    Debug::LogError(ClassName() +
                    ": You forgot to set the daily level first, invoke SetDailyLevel instead of this method.");
    return;
  }
  LevelMetaDataInterface::SetLevelMetaData(std::move(levelMetaData));
}

void DailyLevelInterface::UpdateBeatenLevel() {
  const bool completed = dailyLevel && dailyLevel->Completed();
  const std::optional<LevelCardServices::Stars> stars =
      MetaData() ? LevelCardServices::Current().GetBeatenLevel(MetaData()->uuid) : std::nullopt;
  // Stars need both a stored result and a completed daily level; a level with stored stars whose
  // daily run is still open shows none.
  if (stars && completed) {
    ShowStars(*stars);
  } else {
    SetStarsVisible(false);
  }
  SetLook(beatenKey, completed);
  SetLook(unbeatenKey, !completed);
}

void DailyLevelInterface::UpdateDailyLevelCompletedGraphics() {
  if (!Exists()) return;
  keepAnimatorStateOnDisable = false;
  Platform::Engine::Handle<DailyLevelInterface> self(this);
  // The card may be gone after two frames, hence the handle. The level is read only then, so one
  // set in the meantime is the one that counts.
  Utility::Coroutine::Invoke(
      [self] {
        DailyLevelInterface* card = self.Get();
        if (!card || !card->Exists()) return;
        const bool completed = card->dailyLevel && card->dailyLevel->Completed();
        if (card->dailyLevelCompletedAnimHandler)
          card->dailyLevelCompletedAnimHandler->SetBool(completedAnimKey, completed);
        // Only ever turns the colour on; SetDailyLevel is what resets it.
        if (completed) card->SetColorChangeImageColor(completedColor);
        card->UpdateBeatenLevel();
      },
      2);
}

void DailyLevelInterface::SetFollowTransform(Platform::UI::RectTransform& spot, CanvasEventCaller& caller) {
  GetSceneObject().SetParent(&spot.GetSceneObject());
  CanvasEventCaller* current = GetListener().GetCanvasEventCaller();
  if (!current || !Utility::IsParentOf(current->GetSceneObject(), caller.GetSceneObject())) {
    caller.AddListener(UIEventListener::AssignUIEventListener(GetSceneObject(), caller), true);
  }
  Platform::UI::RectTransform& own = Platform::UI::RectTransform::Of(GetSceneObject());
  // The new parent would otherwise leave the old scale and offsets in force; corner anchors with
  // zero offsets make the card match the spot's size.
  own.SetLocalScale({1.0f, 1.0f, 1.0f});
  own.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  own.SetOffsetMin({0.0f, 0.0f});
  own.SetOffsetMax({0.0f, 0.0f});
}

// True means the trigger is on, the opposite of what the name suggests.
bool DailyLevelInterface::LockedDailyLevelGraphics() { return GetListener().TriggerOn(); }

void DailyLevelInterface::SetLockedDailyLevelGraphics(bool on) { GetListener().SetTriggerOn(on); }

void DailyLevelInterface::SetActive(bool active) {
  LevelMetaDataInterface::SetActive(active);
  // Runs after the base has switched the card on, and only once the card is initialised.
  if (active && updateCompletedOnEnable && IsInit()) UpdateDailyLevelCompletedGraphics();
}

}  // namespace TambleEngine::GraphicalInterface
