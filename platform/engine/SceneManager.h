// Scenes by build index. A scene is a registered builder that creates its
// root objects. Loading is single mode: every root not kept across scene
// loads is destroyed (with the routines its components host), then the new
// scene is built and becomes the active one.
//
// An asynchronous load advances once per frame at the start of the frame:
// progress 0 when asked, 0.45, then 0.9, and on the next frame (when
// activation is allowed) the scene is swapped in, progress becomes 1 and the
// operation is done. Loads asked while one runs wait their turn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
};

class AsyncOperation {
public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  int BuildIndex() const { return buildIndex_; }
  bool AllowSceneActivation() const { return allowActivation_; }
  // While false, the load stops at 0.9 and the scene is not swapped in.
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  // Runs when the scene has been swapped in (at once when already done).
  void OnCompleted(std::function<void()> action);

private:
  friend class SceneManager;
  int buildIndex_ = -1;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowActivation_ = true;
  std::vector<std::function<void()>> completed_;
};

class SceneManager {
public:
  using Builder = std::function<void()>;
  using Listener = std::function<void(const SceneInfo&)>;

  static void RegisterScene(int buildIndex, std::string name, Builder build);
  static bool HasScene(int buildIndex);
  // Empty when no scene has that index.
  static std::string SceneName(int buildIndex);
  // The scene loaded last; build index -1 before the first load.
  static SceneInfo ActiveScene();

  // Loads at once (start of the program, tests). False, with a logged
  // error, when no scene has that index.
  static bool LoadScene(int buildIndex);
  // Null, with a logged error, when no scene has that index.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static bool IsLoading();

  // Called after the old scene's objects are destroyed, and after the new
  // scene is built (before its components' Start). Return an id for removal.
  static int AddSceneUnloadedListener(Listener listener);
  static int AddSceneLoadedListener(Listener listener);
  static void RemoveListener(int id);

  // Frame driver: one step of the running asynchronous load.
  static void AdvanceLoads();
  // Forgets scenes, loads and listeners (tests).
  static void Reset();
};

}  // namespace Platform::Engine
