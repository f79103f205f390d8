// Holds one screen poke per kind and shows one kind on request or hides
// them all; every poke starts hidden and is hidden again when a scene is
// left. A persistent manager. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "widgets/ScreenPokeGraphic.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ScreenPokeManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ScreenPokeManager>();
  static constexpr const char* shortName = "ScreenPokeManager";

  enum class GraphicType {
    WorkshopKeeper_TryLevel = 0,
    WorkshopKeeper_CompleteLevel = 1,
    WorkshopKeeper_CompleteLevelFireflies = 2,
    Ahundis_Sniff = 3,
    WorkshopKeeper_WelcomeToTambleGame = 4,
    StoryMode_AlreadyClaimedReward = 5,
    StoryMode_PromptFinishChapterToGetReward = 6,
    StoryMode_LevelNotMetRequirement = 7,
    StoryMode_ChaptersComingSoon = 8,
    StoryMode_ChapterNotCompleted = 9,
  };
  static constexpr int graphicTypeCount = 10;
  using GraphicDict = std::map<GraphicType, Platform::Engine::Handle<ScreenPokeGraphic>>;

  // Authored by the template.
  GraphicDict graphicDictionary;
  Platform::UI::Canvas* canvas = nullptr;

  // The manager under the persistent host, or none (quietly).
  static ScreenPokeManager* Instance();
  static void Show(GraphicType graphicType);
  static void ClearAll(bool instant);

  static std::string GraphicTypeName(GraphicType type);
  static std::optional<GraphicType> ParseGraphicType(std::string_view name);

  void Init() override;
  void OnSceneUnloaded() override;

  // Forgets the cached manager (tests).
  static void ResetForTests();

private:
  ScreenPokeGraphic* Find(GraphicType type);

  static Platform::Engine::Handle<ScreenPokeManager> instance;
};

}  // namespace TambleEngine::GraphicalInterface
