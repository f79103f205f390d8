// The start-up scene's only component: it opens the log and loads the entry
// scene asynchronously while a spinner turns and the progress shows as a
// percentage; when the load completes it logs how long it took.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneManager.h"

namespace TambleEngine::GraphicalInterface::Startup {

class Startup final : public Platform::Engine::Component {
public:
  // Degrees per second; negative turns clockwise.
  static constexpr float spinnerSpeed = -250.0f;

  // The load's progress (0 to 1) as shown: divided by 0.9091, in percent,
  // rounded half to even, followed by "%".
  static std::string ProgressText(float progress);

  const std::shared_ptr<Platform::Engine::AsyncOperation>& AsyncOperation() const { return asyncOperation_; }
  // What the spinner and the percentage widget show.
  float SpinnerRotation() const { return spinnerRotation_; }
  const std::string& ProgressLabel() const { return progressLabel_; }

protected:
  void Awake() override;
  void Update() override;

private:
  std::shared_ptr<Platform::Engine::AsyncOperation> asyncOperation_;
  float spinnerRotation_ = 0.0f;
  std::string progressLabel_;
};

}  // namespace TambleEngine::GraphicalInterface::Startup
