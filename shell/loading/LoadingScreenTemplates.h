// The template "LoadingScreenManager": the manager with one screen per
// loading type, all in the shared look (desk background, paper card,
// DejaVu Sans, accent spinner and progress bar). The plain kind serves the
// full-screen, pop-up, input-blocking and start-up types; the scene-change
// drawing plays a flip-book; the editor and publish screens fade in and out
// with their enter and exit animations; the logo lifts away; the level
// screen shows the level and waits for its play button.
#pragma once

#include <functional>

namespace Platform::Engine {
class SceneObject;
}
namespace Platform::UI {
class SpriteSequencePlayer;
}

namespace TambleEngine::GraphicalInterface {

class LoadingScreenTemplates {
public:
  // Adds the flip-book of the scene-change drawing to its object. The
  // widgets layer installs its SpriteVideoPlayer; until then, and with
  // none, the platform's flip-book plays.
  using VideoPlayerMaker = std::function<Platform::UI::SpriteSequencePlayer&(Platform::Engine::SceneObject&)>;

  static void Register();
  static void SetVideoPlayerMaker(VideoPlayerMaker maker);
};

}  // namespace TambleEngine::GraphicalInterface
