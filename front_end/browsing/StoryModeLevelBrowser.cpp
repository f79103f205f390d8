/*
 * Runs the story page. Each chapter change goes through TrySetChapter, which stores the index,
 * lets a waiting reward be claimed and its pop-up close, and only then has the map display the
 * chapter; the map calls back to bind the level nodes. Pressing a playable level walks the avatar
 * to it and then opens the viewer. The current chapter and avatar level are class-wide and outlive
 * a page object, while delayed callbacks hold handles because the page may be gone or no longer
 * current when they run.
 */
#include "front_end/browsing/StoryModeLevelBrowser.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/PlayerPrefs.h"
#include "front_end/browsing/StoryModeChapterFinishScreen.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "progression/InstructionStateManager.h"
#include "progression/RewardServices.h"
#include "progression/StoryMode/Chapter.h"
#include "shell/services/ConfirmDialogService.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ScreenPokeManager.h"

namespace TambleEngine::GraphicalInterface {

using MainMenu::MenuSelectionTab;
using Platform::Engine::Handle;
using Chapter = StoryModeManager::Chapter;
using StateID = InstructionStateManager::StateDictID;
using StateValue = InstructionStateManager::Value;

int StoryModeLevelBrowser::currentChapterIndex = -1;
// Node index where the avatar stands; a negative value makes DisplayChapter choose the place anew.
int StoryModeLevelBrowser::currentCharacterLevelIndex = -1;

namespace {

void LogPage(const std::string& text) { Debug::LogError(std::string(StoryModeLevelBrowser::className) + text); }

void ShowHint(ScreenPokeManager::GraphicType type) { ScreenPokeManager::Show(type); }

MenuSelectionTab* TabBar() { return UIHandler::TryGetUIObject<MenuSelectionTab>(); }

}  // namespace

// --- Class-wide state ---

int StoryModeLevelBrowser::StartChapterIndex() { return PlayerPrefs::GetLocalValue(startIndexKey, 0); }

void StoryModeLevelBrowser::SetStartChapterIndex(int index) { PlayerPrefs::SetLocalValue(startIndexKey, index); }

std::string StoryModeLevelBrowser::NewlyCompletedLevelUUID() {
  return PlayerPrefs::GetLocalValue(newlyCompletedKey, std::string());
}

void StoryModeLevelBrowser::SetNewlyCompletedLevelUUID(const std::string& uuid) {
  PlayerPrefs::SetLocalValue(newlyCompletedKey, uuid);
  // Forgets where the avatar stood, so the next display puts it at the highest beaten level.
  currentCharacterLevelIndex = -1;
}

void StoryModeLevelBrowser::SetCurrentChapterIndex(int index) {
  const auto chapter = StoryModeManager::GetChapterByIndex(index);
  // Only growing, and never onto a chapter the player cannot play yet.
  if (index > currentChapterIndex && chapter && chapter->requirement.IsRequirementsMet()) SetStartChapterIndex(index);
  // Assigned last because the test above needs the previous index: a step from 2 back to 1 leaves
  // the stored start alone.
  currentChapterIndex = index;
}

void StoryModeLevelBrowser::PingStoryLevelBeaten(const std::string& levelUUID, bool isBeatenPreviously) {
  const auto chapter = StoryModeManager::GetChapterByIndex(currentChapterIndex);
  // A replay does not mark the reward as waiting again. IsBeaten is asked here, so the win must
  // already be recorded when this is called.
  if (chapter && !isBeatenPreviously && chapter->IsBeaten()) chapter->SetHasRewardToClaim(true);
  SetNewlyCompletedLevelUUID(levelUUID);
}

void StoryModeLevelBrowser::ResetForTests() {
  currentChapterIndex = -1;
  currentCharacterLevelIndex = -1;
}

// --- Page ---

bool StoryModeLevelBrowser::IsCurrentPage() const { return UIObject::CurrentUIObject() == this; }

int StoryModeLevelBrowser::ShownChapterCount() const {
  const int count = StoryModeManager::GetChapterCount();
  if (!chapterDisplayer) return count;
  // Stops at the first gap, so the shown chapters always form an unbroken run from 0. With five
  // chapters and artwork for 0, 1 and 3 the count is 2, and chapter 3 stays out as well.
  for (int i = 0; i < count; ++i)
    if (!chapterDisplayer->HasChapterGraphic(i)) return i;
  return count;
}

void StoryModeLevelBrowser::OnInit() {
  UIObject::OnInit();
  const Handle<StoryModeLevelBrowser> self(this);
  if (goLeftButton)
    goLeftButton->SetOnClick([self] {
      // The index is class-wide and read at the press, not when the button is set up, so the step
      // starts from the chapter current at that moment.
      if (self) self->TrySetChapter(currentChapterIndex - 1, nullptr);
    });
  if (goRightButton)
    goRightButton->SetOnClick([self] {
      if (self) self->TrySetChapter(currentChapterIndex + 1, nullptr);
    });
  for (const auto& button : invalidGoRightIndications)
    if (button) button->SetOnClick([] { ShowHint(ScreenPokeManager::GraphicType::StoryMode_ChaptersComingSoon); });
  // Takes up the stored start chapter; whether it exists and can be shown is checked only when
  // OnEnter passes it to TrySetChapter.
  currentChapterIndex = StartChapterIndex();
}

void StoryModeLevelBrowser::SetLoading(bool loading) {
  if (loadingIndication) loadingIndication->SetActive(loading);
  if (finishedLoadingIndication) finishedLoadingIndication->SetActive(!loading);
}

void StoryModeLevelBrowser::OnEnter() {
  UIObject::OnEnter();
  // The story has its own tab in this build's tab bar.
  if (MenuSelectionTab* bar = TabBar()) bar->SetTabSelected(MenuSelectionTab::TabType::StoryMode);
  // All arrows stay hidden until the chapters are ready; TrySetChapter brings back those that
  // apply.
  if (goLeftButton) goLeftButton->SetActive(false);
  if (goRightButton) goRightButton->SetActive(false);
  for (const auto& button : invalidGoRightIndications)
    if (button) button->SetActive(false);
  SetLoading(true);
  if (showAvatarPreview) showAvatarPreview(true);
  if (chapterDisplayer) chapterDisplayer->Hide();
  const Handle<StoryModeLevelBrowser> self(this);
  StoryModeManager::OnReady([self] {
    const auto first = StoryModeManager::GetChapterByIndex(0);
    // Stands before the page check below, so this progress is recorded even when the player has
    // left the page while the chapters were loading.
    if (first && first->IsBeaten()) {
      InstructionStateManager::SetState(StateID::HasStoryMode, StateValue::FINISHED);
      if (Network::UserManager::User)
        Network::UserManager::User->AddProgress(Network::User::Progress::STORYMODE_ACCESS);
    }
    if (!self || !self->IsCurrentPage()) return;
    for (int i = self->ShownChapterCount(); i < StoryModeManager::GetChapterCount(); ++i)
      LogPage(": Chapter " + std::to_string(i) + " has no artwork on the map yet; it is shown as coming soon.");
    // The stored index may lie beyond the shown chapters; the fail callback then looks for a
    // playable one.
    self->TrySetChapter(currentChapterIndex, [self] {
      if (self) self->ChoosePlayableChapter();
    });
  });
}

void StoryModeLevelBrowser::ChoosePlayableChapter() {
  // Takes the lowest chapter whose requirement is met. No fail callback is passed on, so a refusal
  // cannot lead back here.
  for (int i = 0; i < ShownChapterCount(); ++i) {
    const auto chapter = StoryModeManager::GetChapterByIndex(i);
    if (chapter && chapter->requirement.IsRequirementsMet()) {
      TrySetChapter(i, nullptr);
      return;
    }
  }
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(noChapterText), false, [] {
    if (MenuSelectionTab* bar = TabBar()) bar->ToHomeTab();
  });
}

void StoryModeLevelBrowser::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (showAvatarPreview) showAvatarPreview(false);
}

void StoryModeLevelBrowser::TrySetChapter(int chapterIndex, std::function<void()> failCallback) {
  // A refusal comes before anything is changed: the current chapter, the arrows and the map stay
  // as they were.
  if (!StoryModeManager::GetChapterByIndex(chapterIndex) || chapterIndex >= ShownChapterCount()) {
    if (failCallback) failCallback();
    return;
  }
  // Must be read before SetCurrentChapterIndex overwrites it; DisplayChapter compares the two to
  // decide whether the avatar keeps its place.
  const int previous = currentChapterIndex;
  SetCurrentChapterIndex(chapterIndex);
  ValidateChapterSwitchingButtons();
  const Handle<StoryModeLevelBrowser> self(this);
  // Without a reward to claim this continuation runs at once, otherwise only after the pop-up
  // closes. The page may have changed by then, hence the check at its start.
  TryClaimCurrentChapterReward([self, chapterIndex, previous](bool didClaim) {
    if (!self || !self->IsCurrentPage()) return;
    // Works on currentChapterIndex and comes after the regular claim, which has cleared the
    // waiting flag by now.
    self->TryClaimCurrentChapterRewardsRetroactive();
    self->SetLoading(false);
    self->DisplayChapter(chapterIndex, previous);
    if (!didClaim) return;
    Utility::Coroutine::Invoke(
        [self] {
          if (self) self->PlayBeatChapterEffects();
        },
        effectsDelay);
    // Any state other than NONE keeps the prompt away. It is offered only after a claim, and
    // promptDelay counts from the display of the chapter.
    if (InstructionStateManager::GetState(StateID::HasStoryModePromptedEditor) != StateValue::NONE) return;
    Utility::Coroutine::Invoke(
        [self] {
          if (self) self->PromptToEditor();
        },
        promptDelay);
  });
}

void StoryModeLevelBrowser::PromptToEditor() {
  const Handle<StoryModeLevelBrowser> self(this);
  ConfirmDialogService::Current().Show(
      promptTemplate, promptText,
      [self] {
        InstructionStateManager::SetState(StateID::HasStoryModePromptedEditor, StateValue::FINISHED);
        // Either the edit progress or the finished editor tutorial is enough. When neither holds,
        // the page is gone or no editor action is set, the player goes to the home tab instead.
        const bool canEdit = (Network::UserManager::User &&
                              Network::UserManager::User->HasProgressed(Network::User::Progress::EDIT_ACCESS)) ||
                             InstructionStateManager::GetState(StateID::HasEditorTutorial) == StateValue::FINISHED;
        if (canEdit && self && self->enterEditorWithNewProject) {
          self->enterEditorWithNewProject();
        } else if (MenuSelectionTab* bar = TabBar()) {
          bar->ToHomeTab();
        }
      },
      [self] {
        // Declining does not touch the prompt state here, so the question can return after the
        // next claimed chapter; the effects are simply played again.
        Utility::Coroutine::Invoke(
            [self] {
              if (self) self->PlayBeatChapterEffects();
            },
            effectsDelay);
      });
}

void StoryModeLevelBrowser::PlayBeatChapterEffects() {
  for (const auto& effect : beatChapterEffects) {
    if (!effect) continue;
    // Switching off first restarts an effect that is still active from an earlier run.
    effect->SetActive(false);
    effect->SetActive(true);
  }
  MenuSoundPlayer::PlayIfNamed(beatChapterSound);
}

// Calls the continuation with false when there is nothing to claim and with true once the pop-up
// has closed. True means a claim was started, not that the cloud has granted it.
void StoryModeLevelBrowser::TryClaimCurrentChapterReward(std::function<void(bool)> continuation) {
  const auto chapter = StoryModeManager::GetChapterByIndex(currentChapterIndex);
  if (!chapter || !chapter->CanClaimReward()) {
    continuation(false);
    return;
  }
  // Clears the flag, asks the cloud (which grants once) and sets the flag again when that fails.
  chapter->ClaimReward(false);
  StoryModeChapterFinishScreen* screen =
      StoryModeChapterFinishScreen::CreateStandardConfirmScreen(StoryModeChapterFinishScreen::finishTemplate);
  const Handle<StoryModeLevelBrowser> self(this);
  // Copied because the class-wide index can change while the pop-up is open, and the map must
  // update the chapter that was claimed.
  const int index = currentChapterIndex;
  auto onClosed = [self, index, continuation = std::move(continuation)] {
    if (self && self->chapterDisplayer) {
      self->chapterDisplayer->UpdateChapterByIndex(index);
      if (RewardInterface* card = self->chapterDisplayer->GetRewardInterface()) card->GetSceneObject().SetActive(false);
    }
    continuation(true);
  };
  // Without a pop-up there is no closing to wait for, so the continuation runs directly; otherwise
  // the chapter would never be displayed.
  if (!screen) {
    onClosed();
    return;
  }
  // Must be added before Set, which starts the closing itself when the chapter has no reward.
  screen->AddOnDestroyCallback(std::move(onClosed));
  screen->Set(*chapter);
}

void StoryModeLevelBrowser::TryClaimCurrentChapterRewardsRetroactive() {
  const auto chapter = StoryModeManager::GetChapterByIndex(currentChapterIndex);
  if (!chapter) {
    LogPage(": Null chapter. Returning...");
    return;
  }
  // A waiting flag means the regular claim is still due. Returning here keeps the same reward from
  // being asked for by both ways, and skips the level rewards below too.
  if (chapter->HasRewardToClaim()) {
    LogPage(": Has reward to claim, retroactive claiming shouldn't happen now. Returning...");
    return;
  }
  if (chapter->IsBeaten() && chapter->HasReward()) {
    // The cloud grants a chapter once: a refusal because it was granted before is no failure.
    RewardServices::Current().AddRewardOnceUnsafe(
        chapter->chapterRewards, Chapter::rewardCause, chapter->name, false, true, [](bool alreadyGranted) {
          if (alreadyGranted) return;
          ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(retroactiveFailedText), false);
        });
  }
  // Level rewards are claimed one by one, whether or not the whole chapter is beaten; levels
  // without data or with an empty reward list are passed over.
  for (const auto& level : chapter->levels) {
    if (!level.metaData || !level.IsBeaten()) continue;
    const auto reward = level.metaData->LevelReward();
    if (reward && !reward->Rewards().empty()) reward->Claim(true);
  }
}

void StoryModeLevelBrowser::DisplayChapter(int chapterIndex, int previousIndex) {
  const auto chapter = StoryModeManager::GetChapterByIndex(chapterIndex);
  if (!chapter || !chapterDisplayer) return;
  int highest = -1;
  // Keeps the last beaten index even across gaps: levels 0 and 3 beaten give 3, none beaten gives
  // -1.
  for (std::size_t i = 0; i < chapter->levels.size(); ++i)
    if (chapter->levels[i].IsBeaten()) highest = static_cast<int>(i);
  if (chapterIndex != previousIndex) currentCharacterLevelIndex = -1;
  // With levels 0 to 2 beaten, a newly opened chapter puts the avatar at 2. With none beaten it
  // stands at 0, while highest still goes to the map as -1.
  if (currentCharacterLevelIndex < 0) currentCharacterLevelIndex = std::max(0, highest);
  // A locked chapter gets -1, which leaves the avatar off the map without losing the stored level.
  const int levelIndex = chapter->requirement.IsRequirementsMet() ? currentCharacterLevelIndex : -1;
  if (goLeftButton) goLeftButton->SetActive(false);
  if (goRightButton) goRightButton->SetActive(false);
  for (const auto& button : invalidGoRightIndications)
    if (button) button->SetActive(false);
  const Handle<StoryModeLevelBrowser> self(this);
  // The empty action is the one for entering, the lambda the one for leaving: the nodes are bound
  // to the new levels only once the old chapter is out of view. UpdateLevelGraphics then also
  // brings back the arrows hidden above.
  chapterDisplayer->DisplayChapter(chapterIndex, levelIndex, highest, {}, [self] {
    if (self) self->UpdateLevelGraphics();
  });
  // The map never shows the chapter reward card: the finish screen shows the reward.
  if (RewardInterface* card = chapterDisplayer->GetRewardInterface()) card->GetSceneObject().SetActive(false);
}

void StoryModeLevelBrowser::UpdateLevelGraphics() {
  const auto chapter = StoryModeManager::GetChapterByIndex(currentChapterIndex);
  if (!chapter || !chapterDisplayer) return;
  const auto nodes = chapterDisplayer->GetLevelInterfaceList();
  const std::size_t levelCount = chapter->levels.size();
  if (levelCount > nodes.size())
    LogPage(": Chapter " + chapter->name + " has " + std::to_string(levelCount) + " levels but the map only " +
            std::to_string(nodes.size()) + " nodes; the rest are not shown.");
  const Handle<StoryModeLevelBrowser> self(this);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    StoryModeLevelInterface* node = nodes[i];
    if (!node) continue;
    // Nodes are a fixed set, so spare ones are switched off: eight nodes and five levels leave
    // nodes 5 to 7 hidden.
    if (i >= levelCount) {
      LogPage(": Missmatch of interfaces and levels.");
      node->GetSceneObject().SetActive(false);
      continue;
    }
    const Chapter::ChapterLevel& level = chapter->levels[i];
    const std::string newly = NewlyCompletedLevelUUID();
    if (!newly.empty() && level.metaData && newly == level.metaData->uuid) {
      // Cleared before the animation is scheduled, so a second pass over the nodes does not play
      // it again.
      PlayerPrefs::SetLocalValue(newlyCompletedKey, std::string());
      const Handle<StoryModeLevelInterface> animated(node);
      Utility::Coroutine::Invoke(
          [animated] {
            if (animated) animated->AnimateCompleted();
          },
          effectsDelay);
    }
    std::optional<std::vector<StoryModeLevelInterface::SpecialGraphics>> special;
    // Only the chapter's last level gets a special look, index 4 of five; the other nodes are
    // passed an empty optional.
    if (i + 1 == levelCount)
      special = std::vector{level.IsBeaten() ? StoryModeLevelInterface::SpecialGraphics::LastChapterLevelDefeated
                                             : StoryModeLevelInterface::SpecialGraphics::LastChapterLevelUnDefeated};
    // Binds the level to the node and labels it from 1, so index 0 reads "1". The node hands
    // itself back on a press, which lets OnClickLevel find its index.
    node->Set(
        level, *chapter,
        [self](const Chapter::ChapterLevel& pressed, StoryModeLevelInterface::Type type, StoryModeLevelInterface& at) {
          if (self) self->OnClickLevel(pressed, type, at);
        },
        std::to_string(i + 1), special);
    node->GetSceneObject().SetActive(true);
  }
  ValidateChapterSwitchingButtons();
}

void StoryModeLevelBrowser::ValidateChapterSwitchingButtons() {
  const int i = currentChapterIndex;
  const int n = ShownChapterCount();
  const auto setArrow = [](ButtonInterface* arrow, bool shown, bool active) {
    if (!arrow) return;
    if (!shown) {
      arrow->SetActive(false);
      return;
    }
    arrow->SetActive(true);
    arrow->SetCustomHighlightActive(active, NEXTCHAPTERINDICATEACTIVE, active);
    arrow->SetCustomHighlightActive(!active, NEXTCHAPTERINDICATEINACTIVE, false);
  };
  const auto current = StoryModeManager::GetChapterByIndex(i);
  // Looked up only among the shown chapters, so one without artwork cannot light the right arrow.
  const auto next = i + 1 < n ? StoryModeManager::GetChapterByIndex(i + 1) : nullptr;
  // The left arrow lights up while the current chapter is still locked, the right one when the
  // next chapter is playable. With three shown chapters, index 0 has only the right arrow, index 1
  // both, and index 2 the left arrow plus the coming-soon buttons.
  setArrow(goLeftButton.Get(), i > 0, i >= 1 && current && !current->requirement.IsRequirementsMet());
  setArrow(goRightButton.Get(), i < n - 1, next && next->requirement.IsRequirementsMet());
  for (const auto& button : invalidGoRightIndications) {
    if (!button) continue;
    button->SetActive(i == n - 1);
  }
}

void StoryModeLevelBrowser::OnClickLevel(const Chapter::ChapterLevel& level, StoryModeLevelInterface::Type,
                                         StoryModeLevelInterface& node) {
  const auto chapter = StoryModeManager::GetChapterByIndex(currentChapterIndex);
  if (!chapter) return;
  // The chapter is tested before the level, so in a locked chapter every press gives the chapter
  // hint, whatever the level's own requirement.
  if (!chapter->requirement.IsRequirementsMet()) {
    ShowHint(ScreenPokeManager::GraphicType::StoryMode_ChapterNotCompleted);
    return;
  }
  if (!level.requirement.IsRequirementsMet()) {
    ShowHint(ScreenPokeManager::GraphicType::StoryMode_LevelNotMetRequirement);
    return;
  }
  const auto nodes =
      chapterDisplayer ? chapterDisplayer->GetLevelInterfaceList() : std::vector<StoryModeLevelInterface*>{};
  const auto found = std::find(nodes.begin(), nodes.end(), &node);
  // Remembers the pressed node, so a later display of the same chapter puts the avatar there; a
  // node missing from the list counts as 0.
  currentCharacterLevelIndex = found == nodes.end() ? 0 : static_cast<int>(found - nodes.begin());
  Platform::UI::RectTransform* onTop = node.CharacterWorldOnTopPos();
  if (!chapterDisplayer || !onTop) return;
  const Handle<StoryModeLevelBrowser> self(this);
  const Handle<StoryModeLevelInterface> pressed(&node);
  // A copy of its own, since the viewer opens only after the walk and the level reference is not
  // kept until then.
  const std::shared_ptr<BaseMetaData> start = level.metaData;
  // The node animates on arrival and the viewer opens when the move has finished. Both steps check
  // the page again because the player can leave during the walk.
  chapterDisplayer->Character().Move(
      onTop->Position(),
      [self, pressed] {
        if (self && self->IsCurrentPage() && pressed) pressed->AnimateInteracted();
      },
      [self, pressed, start] {
        if (!self || !self->IsCurrentPage() || !pressed || !self->openViewer) return;
        self->openViewer(self->GetPlayLevels(start), *pressed);
      });
}

// Collects the pressed level and those after it in node order: a press on the third of five gives
// levels three to five. A start that is null or bound to no active node gives an empty list.
StoryModeLevelBrowser::Levels StoryModeLevelBrowser::GetPlayLevels(const std::shared_ptr<BaseMetaData>& start) const {
  Levels levels;
  if (!chapterDisplayer) return levels;
  bool started = false;
  for (StoryModeLevelInterface* node : chapterDisplayer->GetLevelInterfaceList()) {
    if (!node || !node->GetSceneObject().ActiveSelf()) continue;
    const auto& bound = node->BoundLevel();
    if (!bound || !bound->metaData) continue;
    // Compares the pointers, not the contents, so start must be the very object the node was bound
    // to. Set before the push, so the pressed level itself comes first.
    if (bound->metaData == start) started = true;
    if (started) levels.push_back(bound->metaData);
  }
  return levels;
}

}  // namespace TambleEngine::GraphicalInterface
