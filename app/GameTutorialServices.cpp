/*
 * Carries out what tutorial flows ask for by passing each request to a manager of the game,
 * turning the interface's plain integers into that manager's enum values. Dialogs, confirm screens
 * and multiple-choice screens take a detour: WhenNoDialogShows queues them as closures,
 * ShowWaitingDialogs opens them in order, and a poll repeats that while DialogShown holds the next
 * one back. Editor requests name an instance by guid and look it up on the spot, so one that is
 * gone from the project is skipped. Where a user, page or manager is missing, the request is
 * logged, passes silently or reports done at once, depending on the method.
 */
#include "app/GameTutorialServices.h"

#include <stdexcept>

#include "editor/workspace/ImportantInstanceTracker.h"
#include "engine_objects/Native/GameObject.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/hub/ShopTab.h"
#include "front_end/rewards/RewardManager.h"
#include "online/Analytics.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "photo/pages/ColorSamplingNew.h"
#include "platform/engine/World.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/Events/EventManager.h"
#include "progression/StoryMode/Chapter.h"
#include "progression/StoryMode/StoryModeManager.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/pages/UIObject.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/utility/UtilityURL.h"
#include "widgets/BaseShelf.h"
#include "widgets/CharacterHandler.h"
#include "widgets/NotificationManager.h"
#include "widgets/ShelfIndication.h"
#include "widgets/TextBubbleInterface.h"
#include "widgets/TouchIndicationInterface.h"
#include "widgets/UIParticleManager.h"

namespace TambleEngine::GraphicalInterface {

namespace {

// Borrowed from the user manager, which keeps ownership. The callers below test for null, the case
// where no user is set.
Network::User* SignedInUser() { return Network::UserManager::User.get(); }

// A hand hint that taps on each cycle while it follows its target.
Utility::ActionDelegate TapOnEachCycle(TouchIndicationInterface& hand) {
  // The delegate is stored by the hand's follow routine, so it holds a handle and tests it on each
  // tap instead of keeping the reference, which would dangle once the hand is destroyed.
  const Platform::Engine::Handle<TouchIndicationInterface> handle(&hand);
  return [handle] {
    if (handle) handle->PlayClick();
  };
}

}  // namespace

// --- Dialogs: a flow's dialog waits until no other dialog or speech bubble shows ---

bool GameTutorialServices::SpeechBubbleOpen() const {
  // A bubble that is already being destroyed may still be listed. It does not count, so the next
  // dialog need not wait for its removal.
  for (const auto& bubble : TextBubbleInterface::ObjectList()) {
    if (bubble && !bubble->IsDestroying()) return true;
  }
  return false;
}

bool GameTutorialServices::DialogShown() const {
  if (SpeechBubbleOpen()) return true;
  // Confirm screens can sit in the world switched off. Only one whose whole parent chain is active
  // holds a dialog back.
  for (const BaseConfirmScreen* screen : Platform::Engine::World::FindComponents<BaseConfirmScreen>()) {
    if (screen->GetSceneObject().ActiveInHierarchy()) return true;
  }
  return false;
}

void GameTutorialServices::WhenNoDialogShows(Action show) {
  // Someone is already going to look at the queue: the loop in ShowWaitingDialogs, when this call
  // comes from inside a dialog being shown, or the poll. Appending is enough, and going on would
  // clear requests that are still waiting. Example: A is on screen and B waits with the poll
  // running; a request for C makes the queue B, C.
  if (showingWaiting || poll.IsRunning()) {
    waitingDialogs.push_back(std::move(show));
    return;
  }
  // No wait runs: what still waited was asked by the flows of a scene that is gone.
  waitingDialogs.clear();
  waitingDialogs.push_back(std::move(show));
  ShowWaitingDialogs();
}

// Runs from a fresh request and then from the poll until the queue is empty. With B and C queued
// behind an open A, each pass stops at DialogShown; once A is gone B opens, the loop test sees B
// and C waits for a later pass.
void GameTutorialServices::ShowWaitingDialogs() {
  // One at a time: each shown dialog holds back the next until it is gone.
  showingWaiting = true;
  // DialogShown is asked again after each entry. An entry that opened nothing, such as one with a
  // missing template, therefore does not block the queue, and the next one follows in the same
  // pass.
  while (!waitingDialogs.empty() && !DialogShown()) {
    // The entry leaves the queue before it runs. A request made while it runs is appended behind
    // the others, and this same loop reaches it in turn.
    const Action show = std::move(waitingDialogs.front());
    waitingDialogs.pop_front();
    show();
  }
  showingWaiting = false;
  if (waitingDialogs.empty()) return;
  // Looked at again next frame; a scene load ends the wait.
  poll = Utility::Coroutine::Invoke([this] { ShowWaitingDialogs(); }, 1);
  // Without a poll no later pass would come for these entries, so they are dropped instead of
  // surfacing with some unrelated request.
  if (!poll) waitingDialogs.clear();
}

void GameTutorialServices::DisplayDialog(const std::vector<std::string>& terms, const std::string& characterKey,
                                         int placement, Action onEnded) {
  // Captured by value, because the closure may run many frames later, when the caller's arguments
  // are gone. The character is looked up at that moment too, not when the dialog is asked for.
  WhenNoDialogShows([terms, characterKey, placement, onEnded] {
    std::shared_ptr<const CharacterHandler::Character> character;
    try {
      character = CharacterHandler::GetCharacter(characterKey);
    } catch (const std::runtime_error&) {
      // Logged by the handler; the flow waits in its state, as for any dialog that cannot open.
      return;
    }
    // Only the number of BottomRight selects the right side; other values, including ones outside
    // the enum, fall back to BottomLeft.
    const auto at = placement == static_cast<int>(TextBubbleInterface::ScreenPlacement::BottomRight)
                        ? TextBubbleInterface::ScreenPlacement::BottomRight
                        : TextBubbleInterface::ScreenPlacement::BottomLeft;
    TextBubbleInterface::DisplayDialog(terms, character, at, onEnded, nullptr,
                                       TextBubbleInterface::TextBubbleType::NORMAL);
  });
}

void GameTutorialServices::DisplayConfirmScreen(const std::string& templateName, const std::string& text,
                                                Action confirm, Action cancel) {
  // The screen is created when its turn comes. If the template is missing, the error is logged and
  // neither confirm nor cancel runs, so the flow gets no answer.
  WhenNoDialogShows([templateName, text, confirm, cancel] {
    ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(templateName);
    if (!screen) return Debug::LogError("GameTutorialServices: no confirm screen template " + templateName);
    // Whether a cancel action was given picks the overload: with one, both actions are handed
    // over; without one, the screen is set up with the confirm action alone.
    if (cancel) {
      screen->Set(text, confirm, cancel);
    } else {
      screen->Set(text, false, confirm);
    }
  });
}

void GameTutorialServices::DisplayMultiSelectionScreen(const std::string& templateName, const std::string& text,
                                                       const std::vector<Action>& choices, bool useCancelButton,
                                                       Action cancel) {
  // The choices are copied into the closure, so the caller's vector may go away while the request
  // waits. Unlike the confirm screen, an empty cancel is passed on as it is, next to
  // useCancelButton.
  WhenNoDialogShows([templateName, text, choices, useCancelButton, cancel] {
    MultiSelectionScreen* screen = MultiSelectionScreen::CreateStandardScreen(templateName);
    if (!screen) return Debug::LogError("GameTutorialServices: no multiple-choice template " + templateName);
    screen->Set(text, choices, useCancelButton, cancel);
  });
}

// --- The player ---

void GameTutorialServices::SetDictValue(const std::string& key, Value value, bool useAnalytics) {
  // The cast goes by number, so the values of the service's enum and of the manager's must stay
  // aligned. The state is stored before the tab changes, so whatever the Create tab reads on
  // opening already sees STARTED.
  InstructionStateManager::SetDictValue(key, static_cast<InstructionStateManager::Value>(value), useAnalytics);
  // The editor tutorial starts on the Create tab, where the first project is made.
  if (key == "HasEditorTutorial" && value == Value::STARTED && UIObject::CurrentUIObject() &&
      UIObject::CurrentUIObject()->GetSceneObject().Name() == "MainMenuTab") {
    // This depends on the scene object's name: if the main menu's object were renamed, the state
    // would still be set but the tab would not change. Without a tab bar nothing happens either.
    if (auto* tabBar = UIHandler::TryGetUIObject<MainMenu::MenuSelectionTab>()) tabBar->ToCreateTab(nullptr);
  }
}

bool GameTutorialServices::HasLoggedIn() const { return Network::UserManager::HasLoggedIn(); }

// False also when no user is set, so a caller cannot tell that case from a flag not yet reached.
bool GameTutorialServices::HasProgressed(int progress) const {
  const Network::User* user = SignedInUser();
  return user && user->HasProgressed(static_cast<Network::User::Progress>(progress));
}

// Logs where HasProgressed stays quiet: a flag that cannot be stored is lost, and the flow would
// meet the same step again.
void GameTutorialServices::AddProgress(int progress) {
  Network::User* user = SignedInUser();
  if (!user)
    return Debug::LogError("GameTutorialServices: no player to give the progress flag " + std::to_string(progress));
  user->AddProgress(static_cast<Network::User::Progress>(progress));
}

void GameTutorialServices::ValidateAndInputUserName(bool force, bool onlyPromptIfInvalid,
                                                    const std::string& customPromptText, Action onEnded) {
  // The manager's bool result is dropped, so onEnded runs the same way for true and for false. A
  // flow that needs the outcome has to ask for it separately.
  Network::UserManager::ValidateAndInputUserName([onEnded](bool) { onEnded(); }, force, onlyPromptIfInvalid,
                                                 customPromptText);
}

void GameTutorialServices::PostAnalytics(const std::string& eventName) { Analytics::CustomEvent(eventName); }

void GameTutorialServices::OpenFacebookPage() { Utility::URL::GoToFacebookPage(); }

// Type 0 counts beatLevels and type 1 beatCampaignLevels, with an absent list counting as 0. Other
// values, for example 2 or -1, give the user's own GetNrBeatenLevels figure.
int GameTutorialServices::NrBeatenLevels(int levelType) const {
  Network::User* user = SignedInUser();
  if (!user) return 0;
  auto& played = user->PlayInfo();
  switch (levelType) {
    case 0: return played.beatLevels ? played.beatLevels->GetCount() : 0;
    case 1: return played.beatCampaignLevels ? played.beatCampaignLevels->GetCount() : 0;
    default: return played.GetNrBeatenLevels();
  }
}

// --- The editor ---

std::uint64_t GameTutorialServices::EditedProjectId() const {
  // The project's address serves as its id: 0 while none is being edited, and unchanged as long as
  // that project object lives. It is meant for comparing within a run and means nothing in saved
  // data.
  return reinterpret_cast<std::uintptr_t>(Editor::EditorManager::EditingProject());
}

// False means that no project is open or that the guid is not in it; nothing was destroyed then.
bool GameTutorialServices::RemoveInstance(std::uint32_t guid) {
  Play::Instance* instance = EditedInstance(guid);
  if (!instance) return false;
  Editor::InstanceManager::DestroyInstance(instance);
  return true;
}

void GameTutorialServices::AnimatePromptSelectInstance(std::uint32_t guid, bool animate) {
  // Stopping ignores the guid, so it works even after the prompted instance has been removed.
  if (!animate) return Editor::InstanceEffectManager::StopAnimatePromptSelectInstance();
  if (Play::Instance* instance = EditedInstance(guid))
    Editor::InstanceEffectManager::AnimatePromptSelectInstance(instance);
}

// Shows at most one hint of this kind. The target is checked first, so a call for an unknown guid
// leaves an earlier hint in place; a valid call removes the old hand before it creates the new
// one.
void GameTutorialServices::CreateTouchIndicationOnInstance(Platform::UI::Vector2 screenPos, std::uint32_t guid) {
  Play::Instance* instance = EditedInstance(guid);
  // Two levels can be absent: the instance may hold something other than a native game object, and
  // that object may have no engine object behind it yet. The hand needs the latter to follow.
  const auto* object = instance ? dynamic_cast<DataType::Native::GameObject*>(instance->GetGameObject()) : nullptr;
  if (!object || !object->GetGameObject()) return;
  DestroyTouchIndication();
  TouchIndicationInterface* hand = UIHelper::CreateTouchIndication(screenPos, 0.0f);
  if (!hand) return;
  hand->FollowTransformAndDoAction(object->GetGameObject(), TapOnEachCycle(*hand));
  // Kept as a handle so that DestroyTouchIndication can find this hand later without owning it.
  instanceHint = Platform::Engine::Handle<TouchIndicationInterface>(hand);
}

void GameTutorialServices::DestroyTouchIndication() {
  // The hand may have been destroyed elsewhere, for instance along with its scene, so the handle
  // is tested first. Resetting it afterwards makes a second call do nothing.
  if (instanceHint) instanceHint->DestroyInterface();
  instanceHint = {};
}

void GameTutorialServices::SetImportantInstanceGraphics(int graphicObjectType, int graphicType) {
  using Tracker = Editor::ImportantInstanceTracker;
  // Only 1 is special in either argument; other numbers mean PLAYER and NORMAL. For example, (1,
  // 0) sets GOAL with NORMAL.
  Tracker::SetGraphics(graphicObjectType == 1 ? Tracker::GraphicObjectType::GOAL : Tracker::GraphicObjectType::PLAYER,
                       graphicType == 1 ? Tracker::GraphicType::BUILDTOREACH : Tracker::GraphicType::NORMAL);
}

// --- Hints and effects ---

void GameTutorialServices::CreateTouchIndication(Platform::UI::Vector2 screenPos, Platform::UI::RectTransform* follow) {
  // This hand is not kept in instanceHint, so DestroyTouchIndication does not remove it. Without a
  // target to follow it gets no tap action either.
  TouchIndicationInterface* hand = UIHelper::CreateTouchIndication(screenPos, 0.0f);
  if (hand && follow) hand->FollowRectTransformAndDoAction(follow, TapOnEachCycle(*hand));
}

void GameTutorialServices::PlayUIParticle(Platform::UI::Vector2 screenPos, int effect, float scaleMultiplier) {
  UIParticleManager* particles = UIParticleManager::Instance();
  if (!particles) return;
  // The upper bound is the CelebrationEffect01 value itself. An effect added behind it in the enum
  // is refused here until the bound is moved.
  if (effect < 0 || effect > static_cast<int>(UIParticleManager::Effect::CelebrationEffect01)) {
    return Debug::LogError("GameTutorialServices: no UI particle effect " + std::to_string(effect));
  }
  particles->PlayAt(screenPos, static_cast<UIParticleManager::Effect>(effect), true, scaleMultiplier);
}

void GameTutorialServices::SetShelfIndication(UIElement& shelf, const ShelfIndication* indication) {
  // Flows address shelves as plain UI elements, so the type is checked at run time and a wrong
  // element is logged by its object name.
  auto* target = dynamic_cast<BaseShelf*>(&shelf);
  if (!target) return Debug::LogError("GameTutorialServices: " + shelf.GetSceneObject().Name() + " is not a shelf");
  // No indication means a default-built one replaces the one set before, so the same call both
  // sets and takes back.
  if (!indication) return target->SetIndication(Shelf::Indication());
  target->SetIndication(Shelf::Indication(indication->indicate, indication->indicateDockButton,
                                          indication->resourceName, indication->tag, indication->maxNrIndications));
}

// --- The colour-sampling page that is open ---

void GameTutorialServices::ColorSampleIndicateTakeSample(float centerX, float centerY, float sizeX, float sizeY) {
  // Without an open sampling page the request is dropped; it is not kept for a page that opens
  // later.
  if (Editor::ColorSamplingNew* page = Editor::ColorSamplingNew::CurrentColorSampler())
    page->IndicateTakeSample({centerX, centerY}, {sizeX, sizeY});
}

void GameTutorialServices::ColorSampleIndicateClickLayer(int layerIndex, bool forceUserToClick,
                                                         bool showTouchIndication, Action onNextSample) {
  // If no page is open, onNextSample is dropped with the request and does not run.
  if (Editor::ColorSamplingNew* page = Editor::ColorSamplingNew::CurrentColorSampler())
    page->IndicateClickLayer(layerIndex, forceUserToClick, showTouchIndication, std::move(onNextSample));
}

// Set on the class and not on a page, so a flow can install it before the page opens. The same
// holds for the pick action.
void GameTutorialServices::ColorSampleSetOnDiscardSample(Action action) {
  Editor::ColorSamplingNew::SetOnDiscardColorSample(std::move(action));
}

void GameTutorialServices::ColorSampleSetOnPickSample(Action action) {
  Editor::ColorSamplingNew::SetOnPickColorSample(std::move(action));
}

// --- Progression: daily levels, rank, story, contests, shop ---

bool GameTutorialServices::DailyLevelsReady() const { return DailyLevelGroupHandler::IsReady(std::nullopt, false); }
int GameTutorialServices::CompletedDailyLevels() const {
  return DailyLevelGroupHandler::GetNumberCompletedDailyLevels();
}
bool GameTutorialServices::AllDailyLevelsCompleted() const { return DailyLevelGroupHandler::IsCompleted(); }
// The group handed to the callback is dropped; a flow reads its state through the queries above.
void GameTutorialServices::AddOnDailyLevelsReady(Action action) {
  DailyLevelGroupHandler::AddOnCurrentGroupReady([action](DailyLevelGroup&) { action(); });
}

int GameTutorialServices::CurrentRank() const { return RankManager::GetCurrentRankState().rank; }

bool GameTutorialServices::StoryLevelBeaten(int chapterIndex, int levelIndex) const {
  const auto chapter = StoryModeManager::GetChapterByIndex(chapterIndex);
  // Valid indices run from 0 to the level count minus one: in a chapter of 5 levels, index 5
  // answers false. The size is cast to int so that a negative index is compared as negative.
  if (!chapter || levelIndex < 0 || levelIndex >= static_cast<int>(chapter->levels.size())) return false;
  return chapter->levels[static_cast<std::size_t>(levelIndex)].IsBeaten();
}

// 0 stands for a chapter that does not exist as well as for one without levels.
int GameTutorialServices::StoryChapterLevelCount(int chapterIndex) const {
  const auto chapter = StoryModeManager::GetChapterByIndex(chapterIndex);
  return chapter ? static_cast<int>(chapter->levels.size()) : 0;
}

void GameTutorialServices::OnStoryModeReady(Action action) {
  StoryModeManager::OnReady([action] { action(); });
}

bool GameTutorialServices::HasContests() const { return !Events::EventManager::EventDict().empty(); }

void GameTutorialServices::ShopPromptSelect(int tabType, const std::string& itemName, int categoryIndex,
                                            Action onSelect, Action onEquip) {
  auto prompt = std::make_shared<Shop::ShopTab::PromptSelection>();
  prompt->tabType = static_cast<decltype(prompt->tabType)>(tabType);
  prompt->itemName = itemName;
  prompt->categoryIndex = categoryIndex;
  // An empty action is not wrapped, because the lambda around it would make the member look set
  // with nothing behind it.
  if (onSelect) prompt->onSelected = [onSelect] { onSelect(); };
  if (onEquip) prompt->onEquipped = [onEquip] { onEquip(); };
  Shop::ShopTab::SetPromptSelect(std::move(prompt));
}

// --- Held-back screens and toasts ---

void GameTutorialServices::ShowStackedAchievements() { RewardManager::ShowAllStackedAchievements({}); }
void GameTutorialServices::SetAchievementsAutomatic(bool automatic) {
  RewardManager::SetShowAchievementsAutomatic(automatic);
}
void GameTutorialServices::ClearStackedAchievements() { RewardManager::ClearAllStackedAchievements(); }
void GameTutorialServices::ShowStackedRewards(Action onDone) {
  RewardManager::ShowAllStackedRewards([onDone] { onDone(); });
}
void GameTutorialServices::ClearStackedRewards() { RewardManager::ClearAllStackedRewards(); }

// Reports done on its early exits too, so a flow that waits for the toasts goes on when there are
// none to show.
void GameTutorialServices::ShowNotificationsOfType(int notificationType, Action onDone) {
  using Type = NotificationManager::NotificationType;
  // DUMMYEND marks the end of the enum and is no type itself, hence the exclusive bound.
  if (notificationType < 0 || notificationType >= static_cast<int>(Type::DUMMYEND)) {
    Debug::LogError("GameTutorialServices: no notification type " + std::to_string(notificationType));
    return onDone();
  }
  // Without a manager there is nothing held back to show.
  if (!NotificationManager::Instance()) return onDone();
  NotificationManager::ShowNotificationsOfType(static_cast<Type>(notificationType), [onDone] { onDone(); });
}
void GameTutorialServices::SetNotificationsAutomatic(bool automatic) {
  NotificationManager::SetPlayNotificationAutomatically(automatic);
}
void GameTutorialServices::ClearNotifications() { NotificationManager::ClearRegisteredNotifications(); }

}  // namespace TambleEngine::GraphicalInterface
