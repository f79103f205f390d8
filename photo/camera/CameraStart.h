// One page's start of the device camera: the pop-up loading screen while
// the camera plays, and the answer, dropped when the start was cancelled or
// started again before it came. Without a camera device the answer is a
// success at once, with no pop-up. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace TambleEngine::GraphicalInterface::Editor {

class CameraStart {
public:
  using Answer = std::function<void(bool success)>;

  // Starts the camera for pictures of at most maxSize pixels on the longer
  // side, waiting up to waitTime seconds for its first frame behind the
  // pop-up with the text.
  void Start(int maxSize, const std::string& text, float waitTime, Answer answer);
  // Ends the pop-up of a start under way and drops its answer.
  void Cancel();
  bool Starting() const { return state->starting; }

private:
  struct State {
    int attempt = 0;
    bool starting = false;
  };
  std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace TambleEngine::GraphicalInterface::Editor
