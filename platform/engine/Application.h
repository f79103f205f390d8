// Application-wide facts of the engine core: where data lives and which
// thread is the main one.
#pragma once

#include <filesystem>
#include <thread>

namespace Platform::Engine {

class Application {
public:
  // The persistent data folder: set explicitly (--data-dir), else
  // $TAMBLE_DATA_DIR, else $XDG_DATA_HOME/tamble, else ~/.local/share/tamble.
  // Created on first use.
  static std::filesystem::path PersistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& path);

  // Shipped files: $TAMBLE_ASSETS_DIR, else assets/ beside the program or the source tree.
  static std::filesystem::path StreamingAssetsPath();
  static void SetStreamingAssetsPath(const std::filesystem::path& path);

  // The main thread is the one that first called MarkMainThread (start-up does).
  static void MarkMainThread();
  static bool IsMainThread();

  // Asks the program to end after the current frame with the given exit
  // status; the program's loop reads the request. The first request's status wins.
  static void Quit(int exitCode = 0);
  static bool IsQuitRequested();
  static int ExitCode();
  // Withdraws a quit request (tests).
  static void ClearQuitRequest();
};

}  // namespace Platform::Engine
