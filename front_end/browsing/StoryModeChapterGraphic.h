// One chapter's artwork on the story map: its root, base colour, finished
// and unfinished looks, the spots of its level nodes and reward card, and
// where the avatar walks in from, stands before the first level and stands
// once the chapter is beaten. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/RectTransform.h"

namespace TambleEngine::GraphicalInterface {

class StoryModeChapterGraphic : public Platform::Engine::Component {
public:
  using ObjectList = std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>>;
  using SpotList = std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>>;

  void SetActive(bool active);
  // Finished: the chapter's requirement met, beaten and no reward waiting.
  void UpdateGraphics();
  void SetFinished(bool finished);

  int ChapterIndex() const { return chapterIndex; }
  Platform::UI::Color BaseColor() const { return baseColor; }
  const SpotList& LevelSpots() const { return levelSpots; }
  Platform::UI::RectTransform* RewardSpot() const { return rewardSpot.Get(); }
  Platform::UI::RectTransform* CharacterStartWorldPosition() const { return characterStartPos.Get(); }
  Platform::UI::RectTransform* CharacterDefaultPos() const { return characterDefaultPos.Get(); }
  Platform::UI::RectTransform* CharacterVictoryPos() const { return characterVictoryPos.Get(); }

  // --- Authored data ---
  int chapterIndex = -1;
  Platform::Engine::Handle<Platform::Engine::SceneObject> graphicRoot;
  Platform::UI::Color baseColor = Platform::UI::Color::White();
  ObjectList finishedGraphics;
  ObjectList unfinishedGraphics;
  Platform::Engine::Handle<Platform::Engine::SceneObject> levelSpotsHolder;
  SpotList levelSpots;
  Platform::Engine::Handle<Platform::UI::RectTransform> rewardSpot;
  Platform::Engine::Handle<Platform::UI::RectTransform> characterStartPos;
  Platform::Engine::Handle<Platform::UI::RectTransform> characterDefaultPos;
  Platform::Engine::Handle<Platform::UI::RectTransform> characterVictoryPos;
};

}  // namespace TambleEngine::GraphicalInterface
