/*
 * Runs one loading from showing to hiding. BeginLoading activates the object, stores the request,
 * starts the enter routine and runs the began callbacks; EndLoading runs the finished callbacks
 * and starts a routine that waits out the minimum time before the manager takes the screen down.
 * Progress is only stored when reported and reaches the label and bar in Update. Init must come
 * first, as it hides the screen and enters it in the list that DisableAllOtherLoadingScreens
 * walks.
 */
#include "shell/loading/LoadingScreenBase.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Clock;
using Platform::Engine::Routine;

void LoadingScreenBase::TakeAndRun(CombinedAction<>& callbacks) {
  const CombinedAction<> waiting = callbacks;
  callbacks.Clear();
  waiting.Invoke();
}

std::vector<Platform::Engine::Handle<LoadingScreenBase>>& LoadingScreenBase::AllLoadingScreenList() {
  static std::vector<Platform::Engine::Handle<LoadingScreenBase>> list;
  return list;
}

void LoadingScreenBase::Init() {
  loadingScreenGraphics = &Platform::UI::RectTransform::Of(GetSceneObject());
  SetActive(false);
  auto& list = AllLoadingScreenList();
  // The list is static and outlives the screens, so handles of destroyed ones are dropped here.
  // The search below keeps a screen from being listed twice if Init runs again.
  std::erase_if(list, [](const auto& screen) { return screen.IsDestroyed(); });
  if (std::find(list.begin(), list.end(), Platform::Engine::Handle<LoadingScreenBase>(this)) == list.end()) {
    list.emplace_back(this);
  }
  if (auto* canvas = GetSceneObject().GetComponent<Platform::UI::Canvas>()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SortingOrderUIManager::loadingScreenSortOrder);
  }
}

void LoadingScreenBase::SetActive(bool active) {
  if (!active) StopAllRoutines();
  GetSceneObject().SetActive(active);
  auto* group = GetSceneObject().GetComponent<Platform::UI::CanvasGroup>();
  // A missing canvas group is added on the spot, so the template need not supply one.
  if (!group) group = &GetSceneObject().AddComponent<Platform::UI::CanvasGroup>();
  group->SetBlocksRaycasts(active);
  group->SetInteractable(active);
}

std::string LoadingScreenBase::FormatProgress(float progress, const std::string& subText) {
  // The value is not clamped: 0.125 with "Loading" gives "Loading 13%", and 1.2 would give 120%.
  // An empty sub-text still leaves the leading space.
  const long percent = std::lround(static_cast<double>(progress) * 100.0);
  return subText + " " + std::to_string(percent) + "%";
}

void LoadingScreenBase::SetProgress(float progress, const std::string& subText) {
  // Only stored here, so several reports within one frame cost a single change of the label and
  // bar.
  newProgressTuple = {progress, FormatProgress(progress, subText)};
}

void LoadingScreenBase::Update() {
  if (progressText) progressText->SetText(newProgressTuple.second);
  if (progressBar) progressBar->SetFillAmount(newProgressTuple.first);
}

void LoadingScreenBase::ShowProgress(bool show) {
  showProgress = show;
  if (progressText) progressText->GetSceneObject().SetActive(show);
  if (progressBar) progressBar->GetSceneObject().SetActive(show);
}

void LoadingScreenBase::SetCustomText(const std::string& text) {
  if (loadingScreenCustomText) loadingScreenCustomText->SetText(text);
}

void LoadingScreenBase::StartScreenRoutine(Routine routine) {
  Utility::Coroutine::SafeStartCoroutine(*this, std::move(routine), false);
}

float LoadingScreenBase::ShownFor() const { return static_cast<float>(Clock::Time()) - beginLoadingTime; }

void LoadingScreenBase::BeginLoading(float minimumLoadingTime, Utility::ActionDelegate began, Utility::ActionDelegate finished,
                                     std::optional<std::string> key) {
  SetActive(true);
  // Must come before OnBeganLoading, which runs the callback stored here, and it sets the start
  // time that ShownFor counts from.
  StoreRequest(minimumLoadingTime, std::move(began), std::move(finished), std::move(key));
  StartScreenRoutine(AnimateEnable());
  OnBeganLoading();
}

void LoadingScreenBase::StoreRequest(float minimumLoadingTime, Utility::ActionDelegate began, Utility::ActionDelegate finished,
                                     std::optional<std::string> key) {
  beginLoadingTime = static_cast<float>(Clock::Time());
  minLoadingTime = minimumLoadingTime;
  callbackBeganLoading_.Clear();
  callbackBeganLoading_.Add(std::move(began));
  callbackFinishedLoading_.Clear();
  callbackFinishedLoading_.Add(std::move(finished));
  handleKey = std::move(key);
}

// Joins a request to the loading already running. The new minimum time and key are ignored, so the
// running loading keeps its own and still ends under its first key.
void LoadingScreenBase::UpdateExistingLoading(float, Utility::ActionDelegate began, Utility::ActionDelegate finished,
                                              std::optional<std::string>) {
  callbackBeganLoading_.Add(std::move(began));
  callbackFinishedLoading_.Add(std::move(finished));
}

void LoadingScreenBase::EndLoading(bool instant) {
  // An instant end takes the screen down without running the finished callbacks or waiting for the
  // minimum time.
  if (instant) {
    LoadingScreenManagerBehaviour::DeactivateLoadingScreen();
    return;
  }
  // Drops an enter or exit routine still under way, so that two of them never work on the screen
  // at once.
  StopAllRoutines();
  StartScreenRoutine(AnimateDisable());
  // The callbacks run now and do not wait for the time AnimateDisable may still be counting.
  // TakeAndRun empties the list, so a second EndLoading does not run them again.
  OnFinishedLoading();
}

void LoadingScreenBase::OnFinishedLoading() { TakeAndRun(callbackFinishedLoading_); }

void LoadingScreenBase::OnBeganLoading() { TakeAndRun(callbackBeganLoading_); }

void LoadingScreenBase::DisableAllOtherLoadingScreens() {
  for (const auto& screen : AllLoadingScreenList()) {
    if (auto* other = screen.Get(); other && other != this) other->SetActive(false);
  }
}

Routine LoadingScreenBase::AnimateEnable() {
  GetSceneObject().SetActive(true);
  if (animHandler) {
    animHandler->SetEnabled(true);
    animHandler->SetTrigger(loadAnimState);
  }
  co_return;
}

Routine LoadingScreenBase::AnimateDisable() {
  // With a minimum of 2 seconds and 0.5 already shown, the routine waits 1.5 more; a loading that
  // took longer than the minimum does not wait.
  const float remaining = minLoadingTime - ShownFor();
  if (remaining > 0.0f) co_await Platform::Engine::Seconds(remaining);
  if (animHandler) {
    animHandler->SetTrigger(stopAnimState);
    animHandler->SetEnabled(false);
  }
  // Keep this as the last step: it hides the screen, which stops the screen's routines, this one
  // included.
  LoadingScreenManagerBehaviour::DeactivateLoadingScreen();
}

}  // namespace TambleEngine::GraphicalInterface
