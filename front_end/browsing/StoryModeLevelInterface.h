// One level node of the story map: its look by type (beaten, the one to
// play next, or still to come), its number, a small card for the level's
// first reward while it is not beaten, the spots the avatar walks to, and
// the effects played when the level has just been beaten. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/rewards/RewardInterface.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/StoryMode/Chapter.h"
#include "widgets/LevelMetaDataInterface.h"

namespace TambleEngine::GraphicalInterface {

class StoryModeLevelInterface : public LevelMetaDataInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::StoryModeLevelInterface>();
  static constexpr const char* completedSound = "Level_Collectible";

  enum class Type { NONE = 0, DEFEATED = 1, CURRENT = 2, FUTURE = 3 };
  enum class SpecialGraphics { LastChapterLevelUnDefeated = 0, LastChapterLevelDefeated = 1 };
  using ChapterLevel = StoryModeManager::Chapter::ChapterLevel;
  using Chapter = StoryModeManager::Chapter;
  using TypeGraphicArray = std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>>;
  using TypeGraphicDict = std::map<Type, TypeGraphicArray>;
  using ClickCallback = std::function<void(const ChapterLevel&, Type, StoryModeLevelInterface&)>;

  static const char* TypeName(Type type);
  static const char* SpecialName(SpecialGraphics special);

  std::string ClassName() const override { return className; }

  void Set(const ChapterLevel& level, const Chapter& chapter, ClickCallback onClick, const std::string& storyName,
           const std::optional<std::vector<SpecialGraphics>>& specialGraphics);
  // Only through Set: alone, before a type, it is refused with a log.
  void SetLevelMetaData(std::shared_ptr<const LevelMetaDataView> levelMetaData) override;
  void AnimateCompleted();
  void AnimateInteracted();
  void ValidateTypeGraphics();
  Platform::UI::RectTransform* CharacterWorldOnTopPos() const { return characterOnTopPos.Get(); }
  Platform::UI::RectTransform* CharacterWorldIdlePos() const { return characterIdlePos.Get(); }
  Type CurrentType() const { return currentType; }
  const std::optional<ChapterLevel>& BoundLevel() const { return chapterLevel; }

  // --- Authored data ---
  TypeGraphicDict typeGraphicDict;
  std::vector<Platform::Engine::Handle<Platform::UI::Label>> storyNameDisplay;
  Platform::Engine::Handle<RewardInterface> rewardInterface;
  Platform::Engine::Handle<Platform::UI::RectTransform> characterOnTopPos;
  Platform::Engine::Handle<Platform::UI::RectTransform> characterIdlePos;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> newlyCompletedIndication;

private:
  std::optional<ChapterLevel> chapterLevel;
  ClickCallback onClickCallback;
  Type currentType = Type::NONE;
};

}  // namespace TambleEngine::GraphicalInterface
