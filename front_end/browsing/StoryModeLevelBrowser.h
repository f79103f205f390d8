// The story page: waits for the story model, chooses the chapter to show,
// claims a chapter reward that waits (through the cloud, which grants it
// once), drives the chapter map and fills its level nodes, and opens the
// story level viewer for the rest of the chapter. "StoryBrowser_StartIndex"
// (the chapter the map opens on, only growing) and "NewlyCompletedLevelUUID"
// (the story level just beaten) carry state between runs and between play
// and map.
//
// Chapters are shown only as far as the map has artwork for them: a
// chapter the downloaded catalog adds beyond that is logged and shown as
// coming soon (the right arrow stops before it), and levels beyond the
// map's nodes are logged and left out. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/browsing/StoryModeChapterDisplay.h"
#include "front_end/browsing/StoryModeLevelInterface.h"
#include "platform/engine/Object.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class StoryModeLevelBrowser : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::StoryModeLevelBrowser>();
  static constexpr const char* startIndexKey = "StoryBrowser_StartIndex";
  static constexpr const char* newlyCompletedKey = "NewlyCompletedLevelUUID";
  static constexpr const char* NEXTCHAPTERINDICATEACTIVE = "NEXT_CHAPTER_INDICATE_ACTIVE";
  static constexpr const char* NEXTCHAPTERINDICATEINACTIVE = "NEXT_CHAPTER_INDICATE_INACTIVE";
  static constexpr const char* promptTemplate = "PromptToEditorScreen";
  static constexpr const char* promptText = "Would you like to <b><color=#AB7CDD>Create</color></b> your own level?";
  static constexpr const char* noChapterText =
      "Ops!\nTried entering a Chapter but it couldn't be loaded, please make sure you have the latest version of the "
      "game.";
  static constexpr const char* retroactiveFailedText = "Failed claiming campaign reward retroactively.";
  static constexpr const char* beatChapterSound = "Player_Win";
  static constexpr float effectsDelay = 0.3f;
  static constexpr float promptDelay = 1.6f;
  using Levels = std::vector<std::shared_ptr<BaseMetaData>>;

  static int CurrentChapterIndex() { return currentChapterIndex; }
  static int StartChapterIndex();
  static void SetStartChapterIndex(int index);
  static std::string NewlyCompletedLevelUUID();
  // Also forgets where the avatar stood.
  static void SetNewlyCompletedLevelUUID(const std::string& uuid);
  static int CurrentCharacterLevelIndex() { return currentCharacterLevelIndex; }
  // Called after a story level is won.
  static void PingStoryLevelBeaten(const std::string& levelUUID, bool isBeatenPreviously);
  // Back to the state before the page was first made (tests).
  static void ResetForTests();

  void TrySetChapter(int chapterIndex, std::function<void()> failCallback);
  // The nodes' levels from the one of `start` to the last node.
  Levels GetPlayLevels(const std::shared_ptr<BaseMetaData>& start) const;
  // The chapters the player can page through: those with artwork on the map, in order.
  int ShownChapterCount() const;

  // --- Authored data ---
  Platform::Engine::Handle<StoryModeChapterDisplay> chapterDisplayer;
  Platform::Engine::Handle<ButtonInterface> goLeftButton;
  Platform::Engine::Handle<ButtonInterface> goRightButton;
  std::vector<Platform::Engine::Handle<ButtonInterface>> invalidGoRightIndications;
  Platform::Engine::Handle<Platform::Engine::SceneObject> loadingIndication;
  Platform::Engine::Handle<Platform::Engine::SceneObject> finishedLoadingIndication;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> beatChapterEffects;
  // Where the page leads: the story level viewer with the chapter's rest
  // (from the pressed node), the editor with a new project, the avatar
  // preview shown or hidden. Empty hooks do nothing.
  std::function<void(const Levels&, StoryModeLevelInterface&)> openViewer;
  std::function<void()> enterEditorWithNewProject;
  std::function<void(bool)> showAvatarPreview;

protected:
  void OnInit() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  static void SetCurrentChapterIndex(int index);
  bool IsCurrentPage() const;
  void ChoosePlayableChapter();
  void TryClaimCurrentChapterReward(std::function<void(bool)> continuation);
  void TryClaimCurrentChapterRewardsRetroactive();
  void DisplayChapter(int chapterIndex, int previousIndex);
  void UpdateLevelGraphics();
  void ValidateChapterSwitchingButtons();
  void OnClickLevel(const StoryModeManager::Chapter::ChapterLevel& level, StoryModeLevelInterface::Type type,
                    StoryModeLevelInterface& node);
  void PlayBeatChapterEffects();
  void PromptToEditor();
  void SetLoading(bool loading);

  static int currentChapterIndex;
  static int currentCharacterLevelIndex;
};

}  // namespace TambleEngine::GraphicalInterface
