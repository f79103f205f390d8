// The application as the UI code sees it: the screen's size, the frame
// pacing start-up asks for (which the program's frame loop follows), and
// quitting.
#pragma once

#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class Utility::Application {
public:
  // Without a display the screen is the size of the program's window.
  static constexpr int headlessScreenWidth = 1280;
  static constexpr int headlessScreenHeight = 720;

  static int GetScreenWidth();
  static int GetScreenHeight();
  // Asks the program to end after this frame.
  static void Quit();

  // Frames per second the frame loop aims at; -1 (the start) leaves it to the program.
  static void SetTargetFrameRate(int framesPerSecond);
  static int TargetFrameRate();
  // Vertical blanks to wait for per frame; 0 paces by the target frame rate alone.
  static void SetVSyncCount(int count);
  static int VSyncCount();
};

}  // namespace TambleEngine::GraphicalInterface
