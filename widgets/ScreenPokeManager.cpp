/*
 * Routes static requests for a kind of poke to the graphic authored for it. Show and ClearAll
 * fetch the manager through Instance and do nothing when there is none, then look the kind up in
 * the dictionary with Find, which logs a kind whose graphic is missing. Init stores the manager
 * and initialises the pokes, and leaving a scene clears them at once.
 */
#include "widgets/ScreenPokeManager.h"

#include <array>

#include "foundation/Debug.h"
#include "widgets/PersistentLookup.h"

namespace TambleEngine::GraphicalInterface {

Platform::Engine::Handle<ScreenPokeManager> ScreenPokeManager::instance;

namespace {

// Indexed by the enum's value, so the order must match GraphicType; both the naming and the
// parsing rely on it.
constexpr std::array<const char*, ScreenPokeManager::graphicTypeCount> graphicTypeNames = {
    "WorkshopKeeper_TryLevel",
    "WorkshopKeeper_CompleteLevel",
    "WorkshopKeeper_CompleteLevelFireflies",
    "Ahundis_Sniff",
    "WorkshopKeeper_WelcomeToTambleGame",
    "StoryMode_AlreadyClaimedReward",
    "StoryMode_PromptFinishChapterToGetReward",
    "StoryMode_LevelNotMetRequirement",
    "StoryMode_ChaptersComingSoon",
    "StoryMode_ChapterNotCompleted",
};

}  // namespace

std::string ScreenPokeManager::GraphicTypeName(GraphicType type) {
  const auto index = static_cast<std::size_t>(type);
  // A value outside the table is given as its number, so 12 becomes "12"; a negative one turns
  // into a huge index and takes the same way.
  return index < graphicTypeNames.size() ? graphicTypeNames[index] : std::to_string(static_cast<int>(type));
}

std::optional<ScreenPokeManager::GraphicType> ScreenPokeManager::ParseGraphicType(std::string_view name) {
  for (std::size_t i = 0; i < graphicTypeNames.size(); ++i) {
    if (name == graphicTypeNames[i]) return static_cast<GraphicType>(i);
  }
  return std::nullopt;
}

ScreenPokeManager* ScreenPokeManager::Instance() { return FindPersistentQuietly(instance); }

void ScreenPokeManager::ResetForTests() { instance = nullptr; }

void ScreenPokeManager::Init() {
  ScenePersistentObject::Init();
  instance = this;
  for (auto& [type, graphic] : graphicDictionary) {
    if (graphic) graphic->TryInit();
  }
}

void ScreenPokeManager::OnSceneUnloaded() {
  ScenePersistentObject::OnSceneUnloaded();
  ClearAll(true);
}

ScreenPokeGraphic* ScreenPokeManager::Find(GraphicType type) {
  const auto found = graphicDictionary.find(type);
  ScreenPokeGraphic* graphic = found != graphicDictionary.end() ? found->second.Get() : nullptr;
  if (!graphic) Debug::LogError(std::string(className) + ": Null graphic. " + GraphicTypeName(type));
  return graphic;
}

void ScreenPokeManager::Show(GraphicType graphicType) {
  ScreenPokeManager* manager = Instance();
  if (!manager) return;
  if (ScreenPokeGraphic* graphic = manager->Find(graphicType)) graphic->Show();
}

void ScreenPokeManager::ClearAll(bool instant) {
  ScreenPokeManager* manager = Instance();
  if (!manager) return;
  for (int i = 0; i < graphicTypeCount; ++i) {
    // Find logs an error for a missing kind, so kinds without an entry are passed over first; an
    // entry whose graphic is gone is still logged.
    if (!manager->graphicDictionary.contains(static_cast<GraphicType>(i))) continue;
    if (ScreenPokeGraphic* graphic = manager->Find(static_cast<GraphicType>(i))) graphic->Hide(instant);
  }
}

}  // namespace TambleEngine::GraphicalInterface
