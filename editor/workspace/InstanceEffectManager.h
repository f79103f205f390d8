// The feel of the editor's instance operations: a short spawned visual on
// the instance, a camera shake, a scale bounce of the selection and a sound
// for creating, selecting, moving, dropping, re-ordering in depth and
// mirroring an instance, a burst where the player taps empty ground, and a
// pulsing prompt that invites the player to select one instance. Its
// templates and curves live for the whole run; every operation is
// class-wide, main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/workspace/InstanceReference.h"
#include "shell/utility/UtilityInstanceCallback.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vec.h"

namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace Platform::Engine {
class SceneObject;
}  // namespace Platform::Engine

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceEffectManager {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceEffectManager";

  enum class EffectType { SMALL = 0, BIG = 1 };
  enum class ZOrderEffectType { FRONT = 0, BACK = 1 };
  enum class FlipType { RIGHT = 0, LEFT = 1 };

  // Builds one fresh, self-contained visual at the scene root.
  using SpawnTemplate = std::function<Platform::Engine::SceneObject*()>;
  // A bounce curve: its value at a time, and the time of its last key.
  struct Curve {
    std::function<float(float)> evaluate;
    float duration = 0;
  };

  // The templates, lifetimes and curves, set up once for the run.
  struct Assets {
    SpawnTemplate createInstanceSpawnObject;
    float createInstanceSpawnObjectLifeTime = 3;
    SpawnTemplate selectInstanceSpawnObject;
    float selectInstanceSpawnObjectLifeTime = 3;
    Curve selectInstanceAnimCurve;
    SpawnTemplate dropInstanceSpawnObject;
    float dropInstanceSpawnObjectLifeTime = 1.5f;
    Curve moveInstanceAnimCurve;
    SpawnTemplate clickGroundSpawnObject;
    float clickGroundSpawnObjectLifeTime = 3;
    SpawnTemplate zOrderFrontInstanceSpawnObject;
    SpawnTemplate zOrderBackInstanceSpawnObject;
    float zOrderChangeInstanceSpawnObjectLifeTime = 3;
    Curve zOrderChangeAnimCurve;
    SpawnTemplate flipInstanceSpawnObject;
    float flipInstanceSpawnObjectLifeTime = 3;
    Curve flipInstanceAnimCurve;
  };
  static Assets& Templates();

  static void PlayCreateInstanceEffect(Play::Instance* instance, EffectType type);
  static void PlayClickGroundEffect(float screenX, float screenY);
  static void PlaySelectInstanceEffect(Play::Instance* instance, float cameraShakeTime);
  static void PlayMoveInstanceEffect(Play::Instance* instance);
  static void PlayDropInstanceEffect(Play::Instance* instance);
  static void PlayChangeZOrderInstanceEffect(Play::Instance* instance, ZOrderEffectType type);
  static void PlayFlipInstanceEffect(Play::Instance* instance, FlipType type);
  static void AnimatePromptSelectInstance(Play::Instance* instance);
  static void StopAnimatePromptSelectInstance();

  // The spawned visuals' uniform scale for an instance's local x scale.
  static float SpawnScale(float localScaleX);
  static Platform::Engine::SceneObject* ZOrderLastSpawnedObject();
  static Play::Instance* PromptedInstance() { return animatePromptSelectInstance.Get(); }
  static bool PromptRunning() { return animatePromptSelectInstanceCo.IsRunning(); }

  // Tests: hears the name of each effect call; a shake hook takes the
  // camera's place.
  static inline std::function<void(const std::string&)> callHook;
  static inline std::function<void(float duration, float magnitude)> shakeHook;

private:
  static Platform::Engine::SceneObject* HandleInstanceSpawnEffect(const SpawnTemplate& spawn, Play::Instance* instance,
                                                                  float lifeTime, bool behind, float xFactor);
  static void Shake(float duration, float magnitude);
  static void Bounce(const Curve& curve, Play::Instance* instance, bool scaleX, bool scaleY);
  static Platform::Engine::Routine AnimatePromptSelectInstanceIE();

  static inline Platform::Engine::Handle<Platform::Engine::SceneObject> zOrderLastSpawnedObject;
  static inline Platform::Engine::RoutineHandle animatePromptSelectInstanceCo;
  static inline std::shared_ptr<Utility::InstanceCallback<Play::Instance>> animatePromptSelectInstanceCallback;
  static inline InstanceReference animatePromptSelectInstance;
  static inline Platform::Engine::Vec3 animatePromptSelectInstanceStartScale{1, 1, 1};
};

}  // namespace TambleEngine::GraphicalInterface::Editor
