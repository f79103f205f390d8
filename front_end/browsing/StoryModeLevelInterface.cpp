/*
 * Binds one map node to a level and its chapter. Set works out the node's type first, because the
 * graphics and the click callback read it and SetLevelMetaData refuses to run without it; the
 * record and the highlights follow. A click hands the bound level, the type and the node itself to
 * the callback given to Set. Calling Set again on the same node replaces the earlier binding.
 */
#include "front_end/browsing/StoryModeLevelInterface.h"

#include <utility>

#include "foundation/Debug.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "front_end/rewards/RewardOwnership.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/widget_bases/ButtonInterfaceClickEffect.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

const char* StoryModeLevelInterface::TypeName(Type type) {
  switch (type) {
    case Type::DEFEATED: return "DEFEATED";
    case Type::CURRENT: return "CURRENT";
    case Type::FUTURE: return "FUTURE";
    case Type::NONE: break;
  }
  return "NONE";
}

const char* StoryModeLevelInterface::SpecialName(SpecialGraphics special) {
  return special == SpecialGraphics::LastChapterLevelDefeated ? "LastChapterLevelDefeated"
                                                              : "LastChapterLevelUnDefeated";
}

void StoryModeLevelInterface::Set(const ChapterLevel& level, const Chapter& chapter, ClickCallback onClick,
                                  const std::string& storyName,
                                  const std::optional<std::vector<SpecialGraphics>>& specialGraphics) {
  chapterLevel = level;
  const bool open = level.requirement.IsRequirementsMet() && chapter.requirement.IsRequirementsMet();
  // Locked wins over beaten: a beaten level whose own or chapter requirement is not met still
  // becomes FUTURE. An open, unbeaten level is CURRENT, so several nodes can be CURRENT at once.
  currentType = !open ? Type::FUTURE : level.IsBeaten() ? Type::DEFEATED : Type::CURRENT;
  ValidateTypeGraphics();
  onClickCallback = std::move(onClick);
  SetLevelMetaData(level.metaData ? std::make_shared<LevelRecordView>(level.metaData) : nullptr);
  for (const auto& text : storyNameDisplay)
    if (text) text->SetText(storyName);
  // Clears the marks of an earlier binding, so that a node given no specialGraphics ends up with
  // none.
  SetAllCustomHighlightDeactive();
  if (specialGraphics)
    for (const SpecialGraphics special : *specialGraphics) SetCustomHighlightActive(true, SpecialName(special), false);
}

void StoryModeLevelInterface::ValidateTypeGraphics() {
  for (const auto& [type, objects] : typeGraphicDict) {
    if (objects.empty()) {
      Debug::LogError(std::string(className) + ": Null type graphic. " + TypeName(type));
      continue;
    }
    for (const auto& object : objects)
      if (object) object->SetActive(type == currentType);
  }
}

void StoryModeLevelInterface::SetLevelMetaData(std::shared_ptr<const LevelMetaDataView> levelMetaData) {
  if (currentType == Type::NONE) {
    Debug::LogError(std::string(className) + ": Invalid order.");
    return;
  }
  if (rewardInterface) {
    const std::shared_ptr<BaseMetaData> record = levelMetaData ? levelMetaData->Record() : nullptr;
    const auto rewards =
        record && record->LevelReward() ? record->LevelReward()->Rewards() : std::vector<LevelReward::Reward>{};
    // Depends on chapterLevel, which Set stores before calling here. Of several rewards only the
    // first gets the card.
    const bool show = !rewards.empty() && chapterLevel && !chapterLevel->IsBeaten();
    rewardInterface->GetSceneObject().SetActive(show);
    if (show) rewardInterface->Set(RewardOwnership::CatalogItem(rewards.front().item), 0, false, "");
  }
  const Handle<StoryModeLevelInterface> self(this);
  // The handle is tested at each click, so a callback that outlives the node does nothing.
  SetOnClick([self] {
    if (self && self->onClickCallback && self->chapterLevel)
      self->onClickCallback(*self->chapterLevel, self->currentType, *self);
  });
  LevelMetaDataInterface::SetLevelMetaData(std::move(levelMetaData));
}

void StoryModeLevelInterface::AnimateCompleted() {
  for (const auto& effect : newlyCompletedIndication) {
    if (!effect) continue;
    // Off and then on, so that an effect still active from an earlier call is activated afresh.
    effect->SetActive(false);
    effect->SetActive(true);
  }
  MenuSoundPlayer::PlayIfNamed(completedSound);
}

void StoryModeLevelInterface::AnimateInteracted() { ClickEffectObject().PointerReleaseEffect(true); }

}  // namespace TambleEngine::GraphicalInterface
