// The loading-screen manager of the authored scene: a root of screens, one
// screen per loading type, and at most one of them current. Adopted once
// (a later one destroys itself), kept across scene loads, and installed
// behind LoadingScreenManager's static operations. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/utility/Delegate.h"
#include "shell/loading/LoadingScreenManager.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class LoadingScreenBase;

class LoadingScreenManagerBehaviour final : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::LoadingScreenManager>();
  static constexpr const char* templatePath = "LoadingScreenManager";
  using LoadingType = LoadingScreenManager::LoadingType;
  using EndLoadingType = LoadingScreenManager::EndLoadingType;
  using LoadingScreenDict = std::map<LoadingType, LoadingScreenBase*>;

  // Adopts the first manager among the loaded scenes (destroying others)
  // and initialises its screens; none anywhere is a fatal error.
  static void TryInitialize();
  static LoadingScreenManagerBehaviour* Instance();
  static bool Exists();
  // Hides the current screen and leaves none current.
  static void DeactivateLoadingScreen();
  // Run once in the first frame without a current screen.
  static CombinedAction<>& OnFinishedLoading();
  // Forgets the adopted manager and the finished action (tests).
  static void ResetForTests();

  void BeginLoading(const std::string& customLoadingText, LoadingType loadingType, bool displayProgress,
                    float minimumLoadingTime, bool canBeOverriden, Utility::ActionDelegate callbackBeganLoading,
                    Utility::ActionDelegate callbackFinished, const std::optional<std::string>& handleKey);
  void HandleLoading(float progress, const std::string& subText);
  void EndLoading(EndLoadingType endLoadingType, const std::optional<std::string>& handleKey);
  bool IsShowingLoadingScreen() const { return currentLoadingScreen_.Get() != nullptr; }
  LoadingScreenBase* CurrentLoadingScreen() const { return currentLoadingScreen_.Get(); }

  // Set by the template.
  Platform::Engine::SceneObject* loadingScreenRoot = nullptr;
  LoadingScreenDict loadingScreenDict;

  static std::string TypeName(LoadingType type);

protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

private:
  static Platform::Engine::Handle<LoadingScreenManagerBehaviour>& Adopted();
  void Adopt();

  Platform::Engine::Handle<LoadingScreenBase> currentLoadingScreen_;
};

}  // namespace TambleEngine::GraphicalInterface
