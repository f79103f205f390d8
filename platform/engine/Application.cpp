/*
 * Holds the process-wide facts, namely folders, main thread and quit request, in one static object
 * behind one mutex. The folder getters work out a default on first use and keep it, so later
 * changes to the environment have no effect, while a setter replaces the value at any time.
 * IsMainThread is meaningful only after MarkMainThread has run.
 */
#include "platform/engine/Application.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace Platform::Engine {
namespace {

struct Paths {
  std::mutex lock;
  std::optional<std::filesystem::path> data;
  std::optional<std::filesystem::path> assets;
  std::thread::id mainThread;
  bool quitRequested = false;
  int exitCode = 0;
};

// Built on first call, so it is ready even for code that runs during static initialisation.
Paths& State() {
  static Paths paths;
  return paths;
}

std::filesystem::path DefaultDataPath() {
  // A variable that is set but empty counts as unset, here and in the checks below.
  if (const char* dir = std::getenv("TAMBLE_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tamble";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/tamble";
  return std::filesystem::temp_directory_path() / "tamble";
}

std::filesystem::path ExecutableDir() {
  std::error_code error;
  // On Linux this link names the running binary. If it cannot be read, the current directory
  // stands in.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

std::filesystem::path DefaultAssetsPath() {
  if (const char* dir = std::getenv("TAMBLE_ASSETS_DIR"); dir && *dir) return dir;
  const auto exeDir = ExecutableDir();
  // For a program in /opt/app/bin this tries /opt/app/bin/assets, then /opt/app/assets, then the
  // source tree. The first existing directory wins.
  for (const auto& candidate : {exeDir / "assets", exeDir.parent_path() / "assets",
                                std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets"}) {
    std::error_code error;
    if (std::filesystem::is_directory(candidate, error)) return candidate;
  }
  // Returned even though the check above did not find it, so callers get a path but no promise
  // that it exists.
  return std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets";
}

}  // namespace

std::filesystem::path Application::PersistentDataPath() {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  if (!paths.data) paths.data = DefaultDataPath();
  std::error_code error;
  // Runs on every call, because a path given to SetPersistentDataPath may not exist either. A
  // failure is ignored and the path is returned all the same.
  std::filesystem::create_directories(*paths.data, error);
  return *paths.data;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  paths.data = path;
}

std::filesystem::path Application::StreamingAssetsPath() {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  if (!paths.assets) paths.assets = DefaultAssetsPath();
  return *paths.assets;
}

void Application::SetStreamingAssetsPath(const std::filesystem::path& path) {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  paths.assets = path;
}

void Application::MarkMainThread() {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  // A default-constructed id belongs to no thread and so means "not marked yet". Later calls, from
  // whichever thread, change nothing.
  if (paths.mainThread == std::thread::id()) paths.mainThread = std::this_thread::get_id();
}

bool Application::IsMainThread() {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  return paths.mainThread == std::this_thread::get_id();
}

void Application::Quit(int exitCode) {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  // After Quit(2), a later Quit(0) leaves the exit code at 2.
  if (paths.quitRequested) return;
  paths.quitRequested = true;
  paths.exitCode = exitCode;
}

bool Application::IsQuitRequested() {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  return paths.quitRequested;
}

int Application::ExitCode() {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  return paths.exitCode;
}

void Application::ClearQuitRequest() {
  Paths& paths = State();
  std::lock_guard guard(paths.lock);
  paths.quitRequested = false;
  paths.exitCode = 0;
}

}  // namespace Platform::Engine
