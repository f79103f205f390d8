/*
 * Turns the story map from chapter to chapter and moves the player's figure on it. DisplayChapter
 * stores the indexes, starts a page animation and queues work in two lists, one for when the old
 * page has left and one for when the new page has entered. TryInvokeOnLeftChapter and
 * TryInvokeOnEnterChapter run those lists once, and Update passes the animator's states to
 * behaviours that receive this display. The artwork is exchanged in the first list, so it does not
 * change while the old page is still in view. The figure has one movement routine at a time.
 */
#include "front_end/browsing/StoryModeChapterDisplay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Clock.h"
#include "progression/StoryMode/Chapter.h"
#include "shell/effects/UITweens.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

namespace UI = Platform::UI;
using Platform::Engine::Handle;

namespace {

// Spherical interpolation of two positions taken as vectors from the
// origin: direction and length are interpolated apart.
UI::Vector3 Slerp(UI::Vector3 from, UI::Vector3 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float fromLength = std::sqrt(from.LengthSquared());
  const float toLength = std::sqrt(to.LengthSquared());
  // A vector of almost no length has no direction to turn, so the two points are joined by a
  // straight line.
  if (fromLength < 1e-6f || toLength < 1e-6f) return from + (to - from) * t;
  const UI::Vector3 a = from * (1.0f / fromLength);
  const UI::Vector3 b = to * (1.0f / toLength);
  // Rounding can push the product just past 1, for which acos would return NaN.
  const float dot = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
  const float angle = std::acos(dot);
  const float length = fromLength + (toLength - fromLength) * t;
  // For nearly equal directions the sine is close to zero and can't serve as a divisor; plain
  // interpolation gives the same result there.
  if (angle < 1e-5f) return (a + (b - a) * t) * length;
  const float s = std::sin(angle);
  // Halfway from (100, 0) to (0, 100) the angle is 90 degrees and both weights are about 0.707,
  // giving (70.7, 70.7) at length 100. A straight line would pass through (50, 50).
  const UI::Vector3 direction = a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s);
  return direction * length;
}

// Depth is left out, so a difference in z can't keep the figure from arriving.
float Distance2D(UI::Vector3 a, UI::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

void SetAll(const std::vector<Handle<Platform::Engine::SceneObject>>& objects, bool active) {
  for (const auto& object : objects)
    if (object) object->SetActive(active);
}

void RunAndClear(std::vector<StoryModeChapterDisplay::Action>& actions) {
  // The list is emptied before its actions run. An action may therefore queue new ones without
  // disturbing this loop, and those wait for the next call.
  const auto current = std::move(actions);
  actions.clear();
  for (const auto& action : current) action();
}

}  // namespace

// --- Avatar ---

void StoryModeChapterDisplay::CharacterHandler::Stop() {
  if (moveCharacterCo.IsRunning()) moveCharacterCo.Stop();
  moveCharacterCo = {};
}

Platform::Engine::RoutineHandle StoryModeChapterDisplay::CharacterHandler::Start(Platform::Engine::Routine routine) {
  if (routineHost) return Utility::Coroutine::SafeStartCoroutine(*routineHost, std::move(routine), false);
  return Utility::Coroutine::SafeStartCoroutine(std::move(routine), false);
}

void StoryModeChapterDisplay::CharacterHandler::SetPose(Pose pose, bool faceRight) const {
  if (setPose) setPose(pose, faceRight);
}

bool StoryModeChapterDisplay::CharacterHandler::IsShown() const {
  return characterHolder && characterHolder->GetSceneObject().ActiveSelf();
}

UI::Vector3 StoryModeChapterDisplay::CharacterHandler::Position() const {
  return characterHolder ? characterHolder->Position() : UI::Vector3{};
}

void StoryModeChapterDisplay::CharacterHandler::FollowTransform(UI::RectTransform& spot) {
  // An earlier walk or follow has to end first, or two routines would set the position in turn.
  Stop();
  if (!characterHolder) return;
  characterHolder->GetSceneObject().SetActive(true);
  SetPose(Pose::Idle);
  moveCharacterCo = Start(FollowIE(Handle<UI::RectTransform>(&spot)));
}

Platform::Engine::Routine StoryModeChapterDisplay::CharacterHandler::FollowIE(Handle<UI::RectTransform> spot) {
  const Handle<UI::RectTransform> holder = characterHolder;
  while (spot && holder) {
    // The step is a share of the remaining distance, so the figure trails a spot that moves with
    // the page. With a followFactor of 5, a frame of 0.02 s covers a tenth of it; a frame of 0.5 s
    // would give 2.5 and is capped at 1, which lands on the spot.
    const float factor = std::min(1.0f, followFactor * static_cast<float>(Platform::Engine::Clock::DeltaTime()));
    holder->SetPosition(Slerp(holder->Position(), spot->Position(), factor));
    co_await Platform::Engine::NextFrame();
  }
}

void StoryModeChapterDisplay::CharacterHandler::MoveFromTo(UI::Vector3 start, UI::Vector3 end) {
  if (!characterHolder) return;
  if (characterImage && previewTexture) characterImage->SetTexture(previewTexture());
  characterHolder->GetSceneObject().SetActive(true);
  // Set before Move, because MoveIE reads its starting point from the holder.
  characterHolder->SetPosition(start);
  Move(end, {}, {});
}

void StoryModeChapterDisplay::CharacterHandler::Move(UI::Vector3 end, Action onArrived, Action onFinished) {
  Stop();
  SetPose(Pose::Idle);
  if (!characterHolder) return;
  moveCharacterCo = Start(MoveIE(end, std::move(onArrived), std::move(onFinished)));
}

Platform::Engine::Routine StoryModeChapterDisplay::CharacterHandler::MoveIE(UI::Vector3 end, Action onArrived,
                                                                            Action onFinished) {
  const Handle<UI::RectTransform> holder = characterHolder;
  const double startTime = Platform::Engine::Clock::Time();
  const UI::Vector3 start = holder->Position();
  // The figure faces right only if the goal has the larger x; for a goal straight above or below
  // it faces left.
  SetPose(Pose::Walk, start.x < end.x);
  while (holder) {
    const auto elapsed = static_cast<float>(Platform::Engine::Clock::Time() - startTime);
    // The walk ends at the time limit or once the figure is close enough, whichever comes first.
    if (elapsed >= walkSeconds || Distance2D(holder->Position(), end) <= arriveDistance) break;
    // Interpolated from the fixed start by elapsed time, unlike the follow, which starts from the
    // current position each frame. With a walkFactor of 0.5 the goal is reached after 2 s, and
    // Slerp's clamp prevents going past it.
    holder->SetPosition(Slerp(start, end, walkFactor * elapsed));
    co_await Platform::Engine::NextFrame();
  }
  // If the holder vanished during the walk, the landing is skipped altogether.
  if (!holder) co_return;
  // Covers whatever distance is left when the loop ended early.
  holder->SetPosition(end);
  MenuSoundPlayer::PlayIfNamed(landSound);
  for (const auto& effect : onArriveEffects) {
    if (!effect) continue;
    // Switching off and on again restarts an effect that is still active from an earlier arrival.
    effect->SetActive(false);
    effect->SetActive(true);
  }
  SetPose(Pose::Jump);
  onArrived();
  co_await Platform::Engine::Seconds(landSeconds);
  SetPose(Pose::Idle);
  onFinished();
}

void StoryModeChapterDisplay::CharacterHandler::Hide() {
  if (characterHolder) characterHolder->GetSceneObject().SetActive(false);
}

// --- Map ---

void StoryModeChapterDisplay::OnInit() {
  UIElement::OnInit();
  characterHandler.routineHost = this;
  // The artwork starts hidden and the marks start as unfinished; OnLeaveChapter later sets them
  // from the chapter's real state.
  for (const auto& [index, graphic] : graphicDict) {
    if (!graphic) continue;
    graphic->SetActive(false);
    graphic->SetFinished(false);
  }
  SetAll(finishedChapterIndications, false);
  SetAll(unfinishedChapterIndications, true);
}

StoryModeChapterGraphic* StoryModeChapterDisplay::FindGraphic(int chapterIndex) const {
  // An unknown index and an entry whose graphic is gone both give null, so callers need one test.
  const auto found = graphicDict.find(chapterIndex);
  return found == graphicDict.end() ? nullptr : found->second.Get();
}

bool StoryModeChapterDisplay::HasChapterGraphic(int chapterIndex) const { return FindGraphic(chapterIndex) != nullptr; }

bool StoryModeChapterDisplay::DisplayChapter(int chapterIndex, int levelIndex, int highestBeatenLevelIndex,
                                             Action onChapterEnter, Action onChapterLeave) {
  // The display is switched on even if the chapter turns out to have no artwork. In that case the
  // stored indexes stay as they were and neither callback is queued.
  GetSceneObject().SetActive(true);
  StoryModeChapterGraphic* graphic = FindGraphic(chapterIndex);
  if (!graphic) {
    // A chapter newer than this build's artwork: the story page shows it as coming soon.
    Debug::LogError(std::string(className) + missingChapterText + std::to_string(chapterIndex) + ".");
    return false;
  }
  const int previous = currentChapterIndex;
  // Stored before the change listeners run, so they already read the new chapter.
  currentChapterIndex = chapterIndex;
  if (previous != chapterIndex) TryInvokeOnChapterChanged();
  currentLevelIndex = levelIndex;
  currentHighestBeatenLevelIndex = highestBeatenLevelIndex;
  // An index of -1 means nothing was shown yet. From chapter 2, going to 1 gives RIGHT, going to 3
  // gives LEFT, and showing 2 again gives ENTER.
  const AnimType type = previous == -1             ? AnimType::FIRSTENTER
                        : chapterIndex == previous ? AnimType::ENTER
                        : chapterIndex < previous  ? AnimType::RIGHT
                                                   : AnimType::LEFT;
  BeginEnterAnim(type, *graphic, std::move(onChapterEnter), std::move(onChapterLeave));
  return true;
}

void StoryModeChapterDisplay::BeginEnterAnim(AnimType type, StoryModeChapterGraphic& graphic, Action onEnter,
                                             Action onLeave) {
  UI::Animator* animator = pageAnimator ? &pageAnimator->Get() : nullptr;
  // Holds the page animation back until OnLeaveChapter sets the flag to true, once the new artwork
  // is in place.
  if (animator) animator->SetBool(CANCONTINUEKEY, false);
  characterHandler.Hide();
  if (pathDisplayer) pathDisplayer->GetSceneObject().SetActive(false);
  const auto play = [animator](const char* state) {
    if (animator) animator->Play(state);
  };
  switch (type) {
    case AnimType::ENTER:
      play(directEnterState);
      // There is no old page to wait for here, so the nodes move at once. When turning a page they
      // stay on the old spots until OnLeaveChapter.
      AssignLevelSpots(graphic.LevelSpots());
      AssignRewardSpot(graphic.RewardSpot());
      break;
    case AnimType::RIGHT: play(leaveLeftState); break;
    case AnimType::LEFT: play(leaveRightState); break;
    case AnimType::FIRSTENTER:
      play(firstEnterState);
      SetAll(firstTimeEnterEffects, true);
      MenuSoundPlayer::PlayIfNamed(firstEnterSound);
      AssignLevelSpots(graphic.LevelSpots());
      AssignRewardSpot(graphic.RewardSpot());
      break;
  }
  // This may queue the figure's walk, so on entering the walk comes first, then the caller's
  // action, then the sound.
  HandleCharacterStartPosition(graphic, type);
  const Handle<StoryModeChapterDisplay> self(this);
  const Handle<StoryModeChapterGraphic> shown(&graphic);
  if (onLeave) onLeftChapter.push_back(std::move(onLeave));
  // The caller's leave action runs before the artwork changes. The handles are tested because the
  // display or graphic may be gone by the time the list runs.
  onLeftChapter.emplace_back([self, shown] {
    if (self && shown) self->OnLeaveChapter(*shown);
  });
  if (onEnter) onEnterChapter.push_back(std::move(onEnter));
  onEnterChapter.emplace_back([self] {
    if (self) self->OnEnterCurrentChapter();
  });
}

void StoryModeChapterDisplay::HandleCharacterStartPosition(StoryModeChapterGraphic& graphic, AnimType type) {
  if (currentLevelIndex < 0) {
    characterHandler.Hide();
    return;
  }
  const auto chapter = StoryModeManager::GetChapterByIndex(currentChapterIndex);
  const bool beaten = chapter && chapter->IsBeaten();
  UI::RectTransform* target = nullptr;
  // A beaten chapter puts the figure on the victory spot, level 0 on the default spot, and level 3
  // beside node 3. An index without a node gives no target, and the figure stays hidden.
  if (beaten) {
    target = graphic.CharacterVictoryPos();
  } else if (currentLevelIndex == 0) {
    target = graphic.CharacterDefaultPos();
  } else if (static_cast<std::size_t>(currentLevelIndex) < levelInterfaceList.size() &&
             levelInterfaceList[currentLevelIndex]) {
    target = levelInterfaceList[currentLevelIndex]->CharacterWorldIdlePos();
  }
  if (!target) return;
  // Nothing to walk in these cases: the figure goes to its spot at once and keeps following it
  // while the page moves. Otherwise the walk waits until the page has entered.
  if (beaten || type == AnimType::ENTER) {
    characterHandler.FollowTransform(*target);
    return;
  }
  const Handle<StoryModeChapterDisplay> self(this);
  const Handle<UI::RectTransform> to(target);
  const Handle<StoryModeChapterGraphic> from(&graphic);
  onEnterChapter.emplace_back([self, to, from] {
    if (!self || !to) return;
    UI::RectTransform* start = from ? from->CharacterStartWorldPosition() : nullptr;
    // Without a starting spot the figure begins on its goal and goes straight to the landing.
    self->characterHandler.MoveFromTo(start ? start->Position() : to->Position(), to->Position());
  });
}

void StoryModeChapterDisplay::OnLeaveChapter(StoryModeChapterGraphic& graphic) {
  const auto chapter = StoryModeManager::GetChapterByIndex(currentChapterIndex);
  const std::string name = chapter ? chapter->name : std::string();
  for (const auto& text : chapterNameTexts)
    if (text) text->SetText(name);
  AssignLevelSpots(graphic.LevelSpots());
  AssignRewardSpot(graphic.RewardSpot());
  // A chapter that can't be found counts as locked. A beaten chapter whose reward is still
  // unclaimed counts as unfinished.
  const bool met = chapter && chapter->requirement.IsRequirementsMet();
  const bool finished = met && chapter->IsBeaten() && !chapter->HasRewardToClaim();
  SetAll(finishedChapterIndications, finished);
  SetAll(unfinishedChapterIndications, !finished);
  SetAll(chapterLockedIndications, !met);
  SetChapterActive(currentChapterIndex);
  if (pageAnimator) pageAnimator->Get().SetBool(CANCONTINUEKEY, true);
  // A locked chapter is darkened: with a multiplier of 0.5, a base red of 0.8 becomes 0.4. Alpha
  // is not scaled.
  const float mult = met ? 1.0f : chapterLockedRGBMult;
  const UI::Color base = graphic.BaseColor();
  TweenChapterColors({base.r * mult, base.g * mult, base.b * mult, base.a});
}

void StoryModeChapterDisplay::TweenChapterColors(UI::Color target) {
  for (const auto& graphic : chapterColorChangeGraphics) {
    if (!graphic) continue;
    // Ends a tween left from a quick earlier page turn, which would otherwise pull the same
    // graphic towards another colour.
    UITweens::Runner().Kill(graphic.Get());
    const Handle<UI::Graphic> held = graphic;
    // Each graphic keeps its own alpha; only the colour follows the chapter.
    const UI::Color end{target.r, target.g, target.b, graphic->GetColor().a};
    UITweens::Runner().To<UI::Color>(
        graphic.Get(), [held] { return held ? held->GetColor() : UI::Color{}; },
        [held](const UI::Color& color) {
          if (held) held->SetColor(color);
        },
        end, colorTweenSeconds);
  }
}

void StoryModeChapterDisplay::OnEnterCurrentChapter() { MenuSoundPlayer::PlayIfNamed(enterSound); }

void StoryModeChapterDisplay::AssignLevelSpots(const StoryModeChapterGraphic::SpotList& spots) {
  for (std::size_t i = 0; i < levelInterfaceList.size(); ++i) {
    StoryModeLevelInterface* node = levelInterfaceList[i].Get();
    if (!node) continue;
    if (i >= spots.size() || !spots[i]) {
      // The shipped artwork is ours: a missing spot is a broken build, not a player's data.
      ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(missingSpotsText), true);
      return;
    }
    Utility::FitRecttransformInRecttransform(*spots[i], UI::RectTransform::Of(node->GetSceneObject()));
  }
  std::vector<UI::RectTransform*> path;
  if (currentHighestBeatenLevelIndex >= 0) {
    // The path runs one spot past the highest beaten level, as far as there are spots: beaten
    // index 2 of 10 spots gives spots 0 to 3, but of 3 spots only 0 to 2. For an empty list the
    // subtraction wraps round, and the second loop condition then keeps the path empty.
    const std::size_t last = std::min(static_cast<std::size_t>(currentHighestBeatenLevelIndex) + 1, spots.size() - 1);
    for (std::size_t i = 0; i <= last && i < spots.size(); ++i) path.push_back(spots[i].Get());
  }
  if (pathDisplayer) {
    pathDisplayer->Set(path);
    pathDisplayer->GetSceneObject().SetActive(!path.empty());
  }
}

void StoryModeChapterDisplay::AssignRewardSpot(UI::RectTransform* spot) {
  if (spot && chapterRewardInterface)
    Utility::FitRecttransformInRecttransform(*spot, UI::RectTransform::Of(chapterRewardInterface->GetSceneObject()));
}

void StoryModeChapterDisplay::SetChapterActive(int chapterIndex) {
  // Looked up before anything is hidden, so a missing chapter leaves the current page visible.
  StoryModeChapterGraphic* shown = FindGraphic(chapterIndex);
  if (!shown) {
    Debug::LogError(std::string(className) + missingChapterText + std::to_string(chapterIndex) + ".");
    return;
  }
  for (const auto& [index, graphic] : graphicDict)
    if (graphic) graphic->SetActive(false);
  shown->SetActive(true);
  UpdateChapterByIndex(chapterIndex);
}

void StoryModeChapterDisplay::UpdateChapterByIndex(int chapterIndex) {
  StoryModeChapterGraphic* graphic = FindGraphic(chapterIndex);
  if (!graphic) {
    Debug::LogError(std::string(className) + missingChapterText + std::to_string(chapterIndex) + ".");
    return;
  }
  graphic->UpdateGraphics();
}

void StoryModeChapterDisplay::Hide() { GetSceneObject().SetActive(false); }

std::vector<StoryModeLevelInterface*> StoryModeChapterDisplay::GetLevelInterfaceList() const {
  std::vector<StoryModeLevelInterface*> nodes;
  // Empty entries are kept as null, so a position in the result is still the level's index.
  for (const auto& node : levelInterfaceList) nodes.push_back(node.Get());
  return nodes;
}

void StoryModeChapterDisplay::TryInvokeOnLeftChapter() { RunAndClear(onLeftChapter); }
void StoryModeChapterDisplay::TryInvokeOnEnterChapter() { RunAndClear(onEnterChapter); }

void StoryModeChapterDisplay::TryInvokeOnChapterChanged() {
  // Listeners are called once: the copy is run after the original is cleared, so a listener can
  // register again for the next change.
  const CombinedAction<> actions = onChapterIndexChanged;
  onChapterIndexChanged.Clear();
  actions.Invoke();
}

void StoryModeChapterDisplay::Update() {
  UIElement::Update();
  if (!pageAnimator) return;
  const UI::Animator& animator = pageAnimator->Get();
  const std::string& state = animator.CurrentState();
  const auto behavior = stateBehaviors.find(state);
  // A state also counts as entered when its time jumps back, for instance from 0.8 to 0.1, since
  // the same state was then started again.
  const bool entered = state != lastState || animator.StateTime() < lastStateTime;
  // Remembered for states without a behaviour too; otherwise coming back from one of them would
  // not count as a new entry.
  lastState = state;
  lastStateTime = animator.StateTime();
  if (behavior == stateBehaviors.end()) return;
  if (entered) behavior->second.OnStateEnter(animator);
  behavior->second.OnStateUpdate(animator, *this, static_cast<float>(Platform::Engine::Clock::DeltaTime()));
}

}  // namespace TambleEngine::GraphicalInterface
