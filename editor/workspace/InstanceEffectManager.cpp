/*
 * Plays the feedback for editing an instance by combining a spawned visual, a camera shake, a
 * scale bounce and a sound. The Play methods take their templates and curves from the shared
 * Templates() and mostly spawn through HandleInstanceSpawnEffect, which also schedules the
 * visual's removal. The selection prompt is separate and lasts longer: AnimatePromptSelectInstance
 * records the instance and its scale in static state, a routine pulses the scale from that record,
 * and StopAnimatePromptSelectInstance restores it. The record must be taken while the instance is
 * at its resting size, so any earlier prompt is stopped first.
 */
#include "editor/workspace/InstanceEffectManager.h"

#include <algorithm>
#include <cmath>

#include "editing/SortOrderManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "level/Instance.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/UICameraManager.h"
#include "shell/input/InputHandler.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Vec3;

void Heard(const std::string& call) {
  if (InstanceEffectManager::callHook) InstanceEffectManager::callHook(call);
}

// A plain named visual: the look comes with the scene's templates.
InstanceEffectManager::SpawnTemplate Plain(const char* name) {
  // The lambda keeps just the pointer, so `name` must outlive the template; the string literals
  // passed by Templates() do.
  return [name] { return SceneObject::Create(name); };
}

// A bump that starts and ends at 0 over a quarter second.
InstanceEffectManager::Curve Bump(float height) {
  constexpr float duration = 0.25f;
  return {[height](float time) {
            // Halfway, at 0.125, the sine is 1 and the value equals `height`, for example 0.12 for
            // a selection. Later times clamp to t = 1, so the value stays at about 0.
            const float t = std::clamp(time / duration, 0.0f, 1.0f);
            return height * std::sin(t * 3.14159265f);
          },
          duration};
}

void DestroyAfter(SceneObject* object, float lifeTime) {
  if (!object) return;
  // A handle is kept instead of the pointer because the visual can go before its time, as when
  // PlayChangeZOrderInstanceEffect destroys the last one. The handle then gives null and nothing
  // is destroyed twice.
  Utility::Coroutine::Invoke(
      [handle = object->GetHandle()] {
        if (SceneObject* live = handle.Get()) Platform::Engine::World::Destroy(live);
      },
      lifeTime);
}

// Every spawned visual is placed through its transform.
Platform::Engine::Transform& TransformOf(SceneObject& object) {
  if (Platform::Engine::Transform* transform = Platform::Engine::Transform::Of(object)) return *transform;
  return object.AddComponent<Platform::Engine::Transform>();
}

void PlaySound(const std::string& name) { MenuSoundPlayer::Current().PlayMenuSound(name); }

}  // namespace

InstanceEffectManager::Assets& InstanceEffectManager::Templates() {
  // Built on the first call and shared afterwards. The reference is mutable, so a template can be
  // replaced for later effects; lifetimes are not listed here and keep their defaults from the
  // struct.
  static Assets assets{
      .createInstanceSpawnObject = Plain("CreateInstanceEffect"),
      .selectInstanceSpawnObject = Plain("SelectInstanceEffect"),
      .selectInstanceAnimCurve = Bump(0.12f),
      .dropInstanceSpawnObject = Plain("DropInstanceEffect"),
      .moveInstanceAnimCurve = Bump(0.08f),
      .clickGroundSpawnObject = Plain("ClickGroundEffect"),
      .zOrderFrontInstanceSpawnObject = Plain("ZOrderFrontEffect"),
      .zOrderBackInstanceSpawnObject = Plain("ZOrderBackEffect"),
      .zOrderChangeAnimCurve = Bump(0.1f),
      .flipInstanceSpawnObject = Plain("FlipInstanceEffect"),
      .flipInstanceAnimCurve = Bump(0.15f),
  };
  return assets;
}

// The absolute value handles mirrored instances with a negative x scale. A scale of 3 gives 6, -10
// gives 10 and 40 gives 17, so the visual is neither tiny nor huge.
float InstanceEffectManager::SpawnScale(float localScaleX) { return std::clamp(std::fabs(localScaleX), 6.0f, 17.0f); }

SceneObject* InstanceEffectManager::ZOrderLastSpawnedObject() { return zOrderLastSpawnedObject.Get(); }

SceneObject* InstanceEffectManager::HandleInstanceSpawnEffect(const SpawnTemplate& spawn, Play::Instance* instance,
                                                              float lifeTime, bool behind, float xFactor) {
  DataType::GameObject* gameObject = instance ? instance->GetGameObject() : nullptr;
  // A null instance, a missing game object or an empty template gives no visual. The callers
  // ignore this and go on with their shake.
  if (!spawn || !gameObject) return nullptr;
  SceneObject* visual = spawn();
  if (!visual) return nullptr;
  DestroyAfter(visual, lifeTime);
  const Vec3 position = gameObject->Position();
  // A larger z lies further back, so +1 puts the visual behind the instance and -1 in front of it.
  TransformOf(*visual).SetPosition({position.x, position.y, position.z + (behind ? 1.0f : -1.0f)});
  const float s = SpawnScale(gameObject->Scale().x);
  // The visual's own scale is replaced, not multiplied. Only x takes the factor: an instance of
  // scale 10 with xFactor -1 gives (-10, 10, 10), a mirrored visual.
  TransformOf(*visual).SetLocalScale({s * xFactor, s, s});
  return visual;
}

void InstanceEffectManager::Shake(float duration, float magnitude) {
  if (shakeHook) {
    shakeHook(duration, magnitude);
    return;
  }
  UICameraManager::ShakeCamera(duration, magnitude);
}

void InstanceEffectManager::Bounce(const Curve& curve, Play::Instance* instance, bool scaleX, bool scaleY) {
  // A curve without a function means no bounce.
  if (!curve.evaluate) return;
  InstanceHandler::AnimateInstance({curve.evaluate, curve.duration}, instance, scaleX, scaleY);
}

void InstanceEffectManager::PlayCreateInstanceEffect(Play::Instance* instance, EffectType type) {
  Heard("PlayCreateInstanceEffect");
  // Two frames later the new instance has its final position and scale.
  Utility::Coroutine::Invoke(
      [reference = InstanceReference(instance), type] {
        // The instance may be removed during the wait, so it is looked up again through the
        // reference; if it is gone, neither visual nor shake follows.
        Play::Instance* live = reference.Get();
        if (!live) return;
        const Assets& assets = Templates();
        HandleInstanceSpawnEffect(assets.createInstanceSpawnObject, live, assets.createInstanceSpawnObjectLifeTime,
                                  true, 1);
        if (type == EffectType::BIG) {
          Shake(0.12f, 0.9f);
        } else {
          Shake(0.07f, 0.3f);
        }
      },
      2);
}

void InstanceEffectManager::PlayClickGroundEffect(float screenX, float screenY) {
  Heard("PlayClickGroundEffect");
  const Assets& assets = Templates();
  UICameraManager::Camera* camera = UICameraManager::WorldCamera();
  // Unlike the effects on an instance, this one also drops its shake when no visual can be made.
  if (!assets.clickGroundSpawnObject || !camera) return;
  SceneObject* visual = assets.clickGroundSpawnObject();
  if (!visual) return;
  DestroyAfter(visual, assets.clickGroundSpawnObjectLifeTime);
  const auto world = camera->View().ScreenToWorldPoint({screenX, screenY, 0});
  // The depth from the screen conversion is discarded for one slightly nearer than the front z, so
  // the burst is not hidden by instances.
  TransformOf(*visual).SetPosition({world.x, world.y, SortOrderManager::GetFrontZ() - 0.01f});
  // Keeps its size on the screen at any zoom.
  const Vec3 scale = TransformOf(*visual).LocalScale();
  // The size grows with the visible world: an orthographic size of 100 gives a factor of 0.3 and
  // 200 gives 0.6, which covers the same share of the screen.
  const float factor = camera->View().OrthographicSize() * 0.003f;
  TransformOf(*visual).SetLocalScale({scale.x * factor, scale.y * factor, scale.z * factor});
  Shake(0.05f, 0.06f);
}

void InstanceEffectManager::PlaySelectInstanceEffect(Play::Instance* instance, float cameraShakeTime) {
  Heard("PlaySelectInstanceEffect");
  // The prompted instance gets its size back before the bounce takes it as
  // its resting scale, or it would stay at its breathing size.
  if (instance && PromptRunning() && instance == animatePromptSelectInstance.Get()) StopAnimatePromptSelectInstance();
  const Assets& assets = Templates();
  // This comes after the prompt has been stopped because the visual's size is also read from the
  // instance's current scale.
  HandleInstanceSpawnEffect(assets.selectInstanceSpawnObject, instance, assets.selectInstanceSpawnObjectLifeTime, true,
                            1);
  Shake(cameraShakeTime, 0.4f);
  Bounce(assets.selectInstanceAnimCurve, instance, true, true);
  PlaySound("UI_Rewards_Base_Move_UP");
}

void InstanceEffectManager::PlayMoveInstanceEffect(Play::Instance* instance) {
  Heard("PlayMoveInstanceEffect");
  const Assets& assets = Templates();
  // Moving shares the visual and lifetime of dropping, but has its own weaker shake, a bounce and
  // a sound.
  HandleInstanceSpawnEffect(assets.dropInstanceSpawnObject, instance, assets.dropInstanceSpawnObjectLifeTime, true, 1);
  Shake(0.09f, 0.17f);
  Bounce(assets.moveInstanceAnimCurve, instance, true, true);
  PlaySound("UI_Rewards_Base_Move_UP");
}

void InstanceEffectManager::PlayDropInstanceEffect(Play::Instance* instance) {
  Heard("PlayDropInstanceEffect");
  const Assets& assets = Templates();
  HandleInstanceSpawnEffect(assets.dropInstanceSpawnObject, instance, assets.dropInstanceSpawnObjectLifeTime, true, 1);
  // The visual appears at once while the shake waits two frames. The lambda captures nothing, so
  // the shake comes even if the instance has been removed by then.
  Utility::Coroutine::Invoke([] { Shake(0.09f, 0.4f); }, 2);
}

void InstanceEffectManager::PlayChangeZOrderInstanceEffect(Play::Instance* instance, ZOrderEffectType type) {
  Heard("PlayChangeZOrderInstanceEffect");
  const Assets& assets = Templates();
  // At most one depth-order visual at a time.
  if (SceneObject* last = zOrderLastSpawnedObject.Get()) Platform::Engine::World::DestroyImmediate(last);
  // `front` is also passed as `behind` below: bringing an instance to the front puts the visual
  // behind it, and sending it back puts the visual in front.
  const bool front = type == ZOrderEffectType::FRONT;
  SceneObject* visual =
      HandleInstanceSpawnEffect(front ? assets.zOrderFrontInstanceSpawnObject : assets.zOrderBackInstanceSpawnObject,
                                instance, assets.zOrderChangeInstanceSpawnObjectLifeTime, front, 1);
  // When nothing was spawned the handle is emptied, so ZOrderLastSpawnedObject() gives null.
  zOrderLastSpawnedObject = visual ? visual->GetHandle() : Platform::Engine::Handle<SceneObject>();
  Shake(0.07f, 0.12f);
  Bounce(assets.zOrderChangeAnimCurve, instance, true, true);
}

void InstanceEffectManager::PlayFlipInstanceEffect(Play::Instance* instance, FlipType type) {
  Heard(type == FlipType::RIGHT ? "PlayFlipInstanceEffect RIGHT" : "PlayFlipInstanceEffect LEFT");
  const Assets& assets = Templates();
  // The factor of -1 mirrors the visual for a left flip, so one template serves both sides. The
  // bounce below is limited to x, the axis of the flip.
  HandleInstanceSpawnEffect(assets.flipInstanceSpawnObject, instance, assets.flipInstanceSpawnObjectLifeTime, true,
                            type == FlipType::RIGHT ? 1.0f : -1.0f);
  Shake(0.06f, 0.12f);
  Bounce(assets.flipInstanceAnimCurve, instance, true, false);
}

void InstanceEffectManager::AnimatePromptSelectInstance(Play::Instance* instance) {
  // Must come before the reference is overwritten, or the previously prompted instance would be
  // left at a pulsed size. Prompting the same instance again would also record that size as its
  // resting scale.
  StopAnimatePromptSelectInstance();
  animatePromptSelectInstance = InstanceReference(instance);
  if (instance && instance->GetGameObject()) animatePromptSelectInstanceStartScale = instance->GetGameObject()->Scale();
  // The routine reads the reference and the start scale, so both are set before it starts.
  animatePromptSelectInstanceCo = Utility::Coroutine::SafeStartCoroutine(AnimatePromptSelectInstanceIE(), true, false);
}

Platform::Engine::Routine InstanceEffectManager::AnimatePromptSelectInstanceIE() {
  Play::Instance* prompted = animatePromptSelectInstance.Get();
  // An instance that is already selected needs no prompt, so the routine ends without registering
  // a callback or touching the scale.
  if (prompted && prompted == InstanceHandler::CurrentInstance()) {
    Debug::Log(std::string("TambleEngine.GraphicalInterface.Editor.InstanceManager") + ": Was already selected.");
    co_return;
  }
  // Selecting any other instance leaves the prompt running; only the prompted one ends it.
  animatePromptSelectInstanceCallback = InstanceHandler::RegisterOnSelected(
      [](Play::Instance& selected) {
        if (&selected == animatePromptSelectInstance.Get()) StopAnimatePromptSelectInstance();
      },
      "", false);
  for (;;) {
    // The reference is resolved again on each pass because the instance can be removed between
    // frames, which ends the routine.
    Play::Instance* live = animatePromptSelectInstance.Get();
    DataType::GameObject* gameObject = live ? live->GetGameObject() : nullptr;
    if (!gameObject) co_return;
    // The phase runs from 0 to 0.2 every two thirds of a second and is folded into a triangle, so
    // p rises to 0.1 and falls back. At time 0.5 the phase is 0.15, p is 0.05 and the scale is
    // 0.95 of the start.
    const float phase = std::fmod(static_cast<float>(Platform::Engine::Clock::Time()) * 0.3f, 0.2f);
    const float p = phase <= 0.1f ? phase : 0.2f - phase;
    const Vec3 start = animatePromptSelectInstanceStartScale;
    // Scaling from the recorded start, not from the current scale, keeps the pulse between 0.9 and
    // 1.0 without the changes adding up.
    gameObject->SetScale(start.x * (0.9f + p), start.y * (0.9f + p), start.z * (0.9f + p));
    co_await Platform::Engine::EndOfFrame();
  }
}

void InstanceEffectManager::StopAnimatePromptSelectInstance() {
  Heard("StopAnimatePromptSelectInstance");
  if (Play::Instance* live = animatePromptSelectInstance.Get(); live && live->GetGameObject()) {
    const Vec3 start = animatePromptSelectInstanceStartScale;
    live->GetGameObject()->SetScale(start.x, start.y, start.z);
  }
  // The callback pointer identifies the registration, so it is unregistered before it is released.
  if (animatePromptSelectInstanceCallback) InstanceHandler::UnRegisterOnSelected(animatePromptSelectInstanceCallback);
  animatePromptSelectInstanceCallback.reset();
  if (animatePromptSelectInstanceCo) Utility::Coroutine::StopCoroutine(animatePromptSelectInstanceCo, true);
  // With the handle emptied PromptRunning() is false, while PromptedInstance() may still give the
  // last instance. Code asking about an active prompt has to check both, as
  // PlaySelectInstanceEffect does.
  animatePromptSelectInstanceCo = {};
}

}  // namespace TambleEngine::GraphicalInterface::Editor
