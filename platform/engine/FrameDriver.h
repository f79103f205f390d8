// Runs frames. One frame, in order:
//   1. the clock advances (the manual clock by the frame time too), capped at
//      Clock::MaximumDeltaTime for game time;
//   2. work posted to the main-thread dispatcher runs;
//   3. the running asynchronous scene load takes a step;
//   4. Start for components enabled since the last frame;
//   5. Update;
//   6. routines whose wait is over resume;
//   7. the fixed step (FixedUpdate at Clock::FixedDeltaTime), as often as game
//      time has passed it, but at most MaximumDeltaTime / FixedDeltaTime
//      times (once with the game's 0.02 s for both), so a slow machine plays
//      slower instead of catching up;
//   8. LateUpdate;
//   9. the render hook (the program clears and presents its window);
//  10. routines waiting for the end of the frame resume;
//  11. deferred destruction, then changed preferences are saved.
#pragma once

#include <functional>

namespace Platform::Engine {

class FrameDriver {
public:
  static void RunFrame(double frameSeconds);
  // Fixed steps run by the last frame.
  static int FixedStepsLastFrame();

  static void SetRenderHook(std::function<void()> hook);

  // Application events, sent to every enabled component of an active object.
  // Pausing also saves the preferences.
  static void NotifyApplicationPause(bool paused);
  static void NotifyApplicationFocus(bool focused);
  static bool IsPaused();
  // Sent once when the program ends; saves the preferences.
  static void NotifyApplicationQuit();
};

}  // namespace Platform::Engine
