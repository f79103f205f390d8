// UI services that write what the UI core asks of its neighbours into a
// shared event log, beside the hooks the test pages record there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "shell/UIServices.h"

namespace TestSupport {

using EventLog = std::vector<std::string>;

class RecordingUIServices : public TambleEngine::GraphicalInterface::UIServices {
public:
  explicit RecordingUIServices(std::shared_ptr<EventLog> log) : log(std::move(log)) {}

  struct Progress {
    float progress;
    std::string subText;
  };

  Platform::Engine::Handle<Platform::Engine::SceneObject> rootUIPages;
  Platform::Engine::Handle<Platform::Engine::SceneObject> rootUIObjects;
  std::vector<Progress> loading;
  int uiLoaded = 0;

  void BeginLoading(std::string_view text) override { Record("loading:" + std::string(text)); }
  void HandleLoading(float progress, std::string_view subText) override {
    loading.push_back({progress, std::string(subText)});
  }
  void InitializeInput() override { Record("input.init"); }
  void UnInitializeInput() override { Record("input.uninit"); }
  void UpdateInput() override { Record("input"); }
  void InitializeCanvasDispatch() override { Record("dispatch.init"); }
  void UnInitializeCanvasDispatch() override { Record("dispatch.uninit"); }
  void UpdateCanvasDispatch() override { Record("dispatch"); }
  void ClearMasks() override { Record("masks"); }
  void DestroyAllHelperObjects() override { Record("helpers"); }
  Platform::Engine::SceneObject* RootUIPages() override { return rootUIPages.Get(); }
  Platform::Engine::SceneObject* RootUIObjects() override { return rootUIObjects.Get(); }
  void OnUILoaded() override {
    ++uiLoaded;
    Record("uiLoaded");
  }

private:
  void Record(std::string event) { log->push_back(std::move(event)); }

  std::shared_ptr<EventLog> log;
};

}  // namespace TestSupport
