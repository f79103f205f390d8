#include "photo/camera/CameraStart.h"

#include <utility>

#include "photo/camera/CameraManager.h"
#include "shell/loading/LoadingScreenManager.h"

namespace TambleEngine::GraphicalInterface::Editor {

void CameraStart::Start(int maxSize, const std::string& text, float waitTime, Answer answer) {
  const int mine = ++state->attempt;
  CameraManager::StartUp(maxSize);
  if (!CameraManager::HasCamera()) {
    if (answer) answer(true);
    return;
  }
  state->starting = true;
  LoadingScreenManager::BeginLoading(text, LoadingScreenManager::LoadingType::POPUPSCREEN, false, 0.0f, true);
  const std::weak_ptr<State> weak = state;
  CameraManager::Play(waitTime, [weak, mine, answer = std::move(answer)](bool success) {
    // An answer for an earlier start, or one arriving after the page was
    // left: the pop-up was closed then and the camera released.
    const auto started = weak.lock();
    if (!started || started->attempt != mine) return;
    started->starting = false;
    LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
    if (answer) answer(success);
  });
}

void CameraStart::Cancel() {
  ++state->attempt;
  if (!state->starting) return;
  state->starting = false;
  LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
