#include "shell/scenes/Startup.h"

#include <cmath>

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "shell/scenes/SceneHandler.h"

namespace TambleEngine::GraphicalInterface::Startup {
namespace {

using namespace Platform::Engine;

// The engine's progress stops at 0.9 until the scene is swapped in.
constexpr float shownProgressScale = 0.9091f;

}  // namespace

std::string Startup::ProgressText(float progress) {
  return std::to_string(static_cast<int>(std::nearbyint(progress / shownProgressScale * 100.0f))) + "%";
}

void Startup::Awake() {
  Debug::Initialize();
  const double startTime = Clock::Time();
  constexpr int entry = static_cast<int>(SceneHandler::SceneIndex::ENTRY);
  asyncOperation_ = SceneManager::LoadSceneAsync(entry);
  if (!asyncOperation_) return;
  // This component is gone with its scene by then: keep only the start time.
  asyncOperation_->OnCompleted([startTime] {
    SceneHandler::LogLoadTime(SceneManager::SceneName(entry), static_cast<float>(Clock::Time() - startTime));
  });
}

void Startup::Update() {
  if (!asyncOperation_) return;
  spinnerRotation_ += static_cast<float>(Clock::DeltaTime()) * spinnerSpeed;
  progressLabel_ = ProgressText(asyncOperation_->Progress());
}

}  // namespace TambleEngine::GraphicalInterface::Startup
