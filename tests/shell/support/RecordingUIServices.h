// Recorders of what the UI core asks of its neighbours: the services still
// to come (input, dispatch, masks, overlays) and the loading screen, all
// writing into one event log beside the hooks the test pages record there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/loading/LoadingScreenManager.h"
#include "shell/services/UIServices.h"

namespace TestSupport {

using EventLog = std::vector<std::string>;

// The log is shared with the fixture and the test pages, so it stays alive as long as one of them
// holds it, and service calls and page hooks fall into a single order.
class RecordingUIServices : public TambleEngine::GraphicalInterface::UIServices {
public:
  explicit RecordingUIServices(std::shared_ptr<EventLog> initialLog) : log(std::move(initialLog)) {}

  void InitializeInput() override { Record("input.init"); }
  void UnInitializeInput() override { Record("input.uninit"); }
  void UpdateInput() override { Record("input"); }
  void InitializeCanvasDispatch() override { Record("dispatch.init"); }
  void UnInitializeCanvasDispatch() override { Record("dispatch.uninit"); }
  void UpdateCanvasDispatch() override { Record("dispatch"); }
  void ClearMasks() override { Record("masks"); }
  void DestroyAllHelperObjects() override { Record("helpers"); }

private:
  // Writes without a null check, so the constructor must be given a real log.
  void Record(std::string event) { log->push_back(std::move(event)); }

  std::shared_ptr<EventLog> log;
};

// Logs the opening of a loading screen and collects its progress reports; ending one leaves no
// trace, and IsShowingLoadingScreen stays false even after BeginLoading.
class RecordingLoadingScreens : public TambleEngine::GraphicalInterface::LoadingScreenManager::Screens {
public:
  using Manager = TambleEngine::GraphicalInterface::LoadingScreenManager;
  using Action = TambleEngine::GraphicalInterface::Utility::ActionDelegate;

  // Equality compares the float exactly, so expected values must be computed the same way or be
  // exactly representable.
  struct Progress {
    float progress;
    std::string subText;
    friend bool operator==(const Progress&, const Progress&) = default;
  };

  explicit RecordingLoadingScreens(std::shared_ptr<EventLog> initialLog) : log(std::move(initialLog)) {}

  std::vector<Progress> progress;

  void BeginLoading(const std::string& text, Manager::LoadingType type, bool displayProgress, float minimumLoadingTime,
                    bool canBeOverriden, Action began, Action, const std::optional<std::string>&) override {
    // The four settings are folded into one check to keep the usual entry short. Text "Shop"
    // opened fullscreen, with progress, no minimum time and overridable gives "loading:Shop"; a
    // minimum of 0.5 gives "loading:Shop (other settings)".
    const bool asTheUIHandlerOpensIt = type == Manager::LoadingType::FULLSCREEN && displayProgress &&
                                       minimumLoadingTime == 0.0f && canBeOverriden;
    log->push_back("loading:" + text + (asTheUIHandlerOpensIt ? "" : " (other settings)"));
    // Called within BeginLoading, after the entry, so events caused by the callback follow the
    // "loading:" line. The finished callback is ignored.
    began();
  }
  void HandleLoading(float value, const std::string& subText) override { progress.push_back({value, subText}); }
  void EndLoading(Manager::EndLoadingType, const std::optional<std::string>&) override {}
  bool IsShowingLoadingScreen() const override { return false; }

private:
  std::shared_ptr<EventLog> log;
};

}  // namespace TestSupport
