/*
 * Passes the static loading calls to whichever implementation sits in one shared slot. Until
 * Install supplies one, NoScreens stands in and keeps the callbacks working without showing
 * anything, so callers need not know whether screens exist. Its finished callbacks collect over
 * several BeginLoading calls and are released together by the next EndLoading.
 */
#include "shell/loading/LoadingScreenManager.h"

#include <vector>

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Screens = LoadingScreenManager::Screens;

class NoScreens final : public Screens {
public:
  void BeginLoading(const std::string&, LoadingScreenManager::LoadingType, bool, float, bool,
                    Utility::ActionDelegate callbackBeganLoading, Utility::ActionDelegate callbackFinished,
                    const std::optional<std::string>&) override {
    // Empty callbacks are left out because EndLoading calls the stored ones without a check.
    if (callbackFinished) finished_.push_back(std::move(callbackFinished));
    callbackBeganLoading();
  }
  void HandleLoading(float, const std::string&) override {}
  void EndLoading(LoadingScreenManager::EndLoadingType endLoadingType, const std::optional<std::string>&) override {
    // Taken out before running, so a callback that begins another loading adds to a fresh list and
    // not to the one being walked. The key is ignored: after two BeginLoading calls, one
    // EndLoading runs both finished callbacks in order.
    auto finished = std::move(finished_);
    finished_.clear();
    // INSTANT drops the waiting callbacks, as the list has already been emptied.
    if (endLoadingType == LoadingScreenManager::EndLoadingType::INSTANT) return;
    for (const auto& action : finished) action();
  }
  bool IsShowingLoadingScreen() const override { return false; }

private:
  std::vector<Utility::ActionDelegate> finished_;
};

// Each static operation fetches its target here at the time of the call, so Install takes effect
// from the next call on.
ServiceSlot<Screens>& Slot() { return SlotWithDefault<Screens, NoScreens>(); }

}  // namespace

void LoadingScreenManager::BeginLoading(const std::string& customLoadingText, LoadingType loadingType, bool displayProgress,
                                        float minimumLoadingTime, bool canBeOverriden,
                                        Utility::ActionDelegate callbackBeganLoading, Utility::ActionDelegate callbackFinished,
                                        const std::optional<std::string>& handleKey) {
  Slot().Get().BeginLoading(customLoadingText, loadingType, displayProgress, minimumLoadingTime, canBeOverriden,
                            std::move(callbackBeganLoading), std::move(callbackFinished), handleKey);
}

void LoadingScreenManager::HandleLoading(float progress, const std::string& subText) {
  Slot().Get().HandleLoading(progress, subText);
}

void LoadingScreenManager::EndLoading(EndLoadingType endLoadingType, const std::optional<std::string>& handleKey) {
  Slot().Get().EndLoading(endLoadingType, handleKey);
}

bool LoadingScreenManager::IsShowingLoadingScreen() { return Slot().Get().IsShowingLoadingScreen(); }

void LoadingScreenManager::Install(std::unique_ptr<Screens> screens) { Slot().Set(std::move(screens)); }

}  // namespace TambleEngine::GraphicalInterface
