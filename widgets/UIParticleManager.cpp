/*
 * Plays particle bursts from templates and removes them again. Each PlayAt goes through the same
 * three steps: MakeCopy checks the template and the cool-down and makes the copy, the overload
 * places it, and Finish scales it and starts the timer that destroys it. The ready times in
 * particleEffects are shared by all placements, so a burst at one place also holds back the same
 * kind elsewhere. Callers must expect null, which comes from a cool-down as well as from a missing
 * template.
 */
#include "widgets/UIParticleManager.h"

#include <array>
#include <utility>

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
using Platform::UI::RectTransform;
using Platform::UI::UIParticleSystem;

// Read in both directions by EffectName and ParseEffect. The template paths are built from these
// names too, so a changed name changes the path and the kind that burst requests must use. An
// effect without a row prints as its number and can't be parsed.
constexpr std::array<std::pair<UIParticleManager::Effect, const char*>, 4> effectNames{{
    {UIParticleManager::Effect::Test, "Test"},
    {UIParticleManager::Effect::ClickEffect01, "ClickEffect01"},
    {UIParticleManager::Effect::ClickEffect02, "ClickEffect02"},
    {UIParticleManager::Effect::CelebrationEffect01, "CelebrationEffect01"},
}};

}  // namespace

Platform::Engine::Handle<UIParticleManager> UIParticleManager::instance;

UIParticleManager* UIParticleManager::Instance() {
  // The handle is kept between calls and looked up again only while it is empty.
  if (!instance && ScenePersistent::Exists()) instance = ScenePersistent::GetSingletonComponent<UIParticleManager>();
  if (!instance) {
    Debug::LogError(std::string(shortName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return instance.Get();
}

std::string UIParticleManager::EffectName(Effect effect) {
  for (const auto& [value, name] : effectNames) {
    if (value == effect) return name;
  }
  return std::to_string(static_cast<int>(effect));
}

std::optional<UIParticleManager::Effect> UIParticleManager::ParseEffect(std::string_view name) {
  for (const auto& [value, text] : effectNames) {
    if (name == text) return value;
  }
  return std::nullopt;
}

void UIParticleManager::LogMissing(std::string_view kindName) {
  Debug::LogError(std::string(className) + ": Tried playing effect (" + std::string(kindName) +
                  "), but it didn't exist.");
}

SceneObject* UIParticleManager::TopCanvasObject() const {
  return drawAboveAllCanvas ? &drawAboveAllCanvas->GetSceneObject() : nullptr;
}

// The template is checked before the cool-down, so a missing kind is logged at every request,
// while a kind still cooling down returns null silently.
SceneObject* UIParticleManager::MakeCopy(Effect effect, SceneObject* parent) {
  const auto entry = particleEffects.find(effect);
  if (entry == particleEffects.end() || entry->second.particleSystem.empty() ||
      !Platform::Engine::Templates::Exists(entry->second.particleSystem)) {
    LogMissing(EffectName(effect));
    return nullptr;
  }
  EffectListHolder& holder = entry->second;
  const float now = static_cast<float>(Platform::Engine::Clock::Time());
  // With a cool-down of 0.1, a burst at time 2.0 blocks the kind until 2.1, so a request at 2.05
  // plays nothing. The initial ready time of -1 lets the first burst through.
  if (holder.NextTimeReady() > now) return nullptr;
  holder.SetNextTimeReady(now + holder.Cooldown());
  SceneObject* copy = Platform::Engine::Templates::Instantiate(holder.particleSystem, parent);
  // Finish reads the system's duration without a null check, so a copy that has no particle system
  // must not get past this point.
  if (copy && !copy->GetComponentInChildren<UIParticleSystem>(true)) {
    Platform::Engine::World::Destroy(copy);
    copy = nullptr;
  }
  if (!copy) LogMissing(EffectName(effect));
  return copy;
}

// Holds a handle and not a pointer, because the copy may be destroyed by other means before the
// time is up.
Platform::Engine::Routine UIParticleManager::DestroyAfter(Platform::Engine::Handle<SceneObject> copy, float seconds) {
  co_await Platform::Engine::Seconds(seconds);
  if (copy) Platform::Engine::World::Destroy(copy.Get());
}

// Multiplies the scale the template came with instead of replacing it: 0.5 with a multiplier of 2
// gives 1. With destroyWhenDone the returned system lasts only until its duration has passed;
// without it, removing the copy is up to the caller.
UIParticleSystem* UIParticleManager::Finish(SceneObject& copy, bool destroyWhenDone, float scaleMultiplier) {
  RectTransform& rect = RectTransform::Of(copy);
  const Platform::UI::Vector3 scale = rect.LocalScale();
  rect.SetLocalScale({scale.x * scaleMultiplier, scale.y * scaleMultiplier, scale.z * scaleMultiplier});
  UIParticleSystem* system = copy.GetComponentInChildren<UIParticleSystem>(true);
  if (destroyWhenDone) {
    // On the manager, which outlives scene loads: a timer on the scene's
    // utility host would end with the next load and leave the copy for good.
    Utility::Coroutine::SafeStartCoroutine(*this, DestroyAfter(copy.GetHandle(), system->main.duration), false);
  }
  return system;
}

UIParticleSystem* UIParticleManager::PlayAt(Platform::UI::Vector3 worldPos, Effect effect, bool destroyWhenDone,
                                            float scaleMultiplier) {
  SceneObject* copy = MakeCopy(effect, TopCanvasObject());
  if (!copy) return nullptr;
  RectTransform::Of(*copy).SetPosition(worldPos);
  return Finish(*copy, destroyWhenDone, scaleMultiplier);
}

UIParticleSystem* UIParticleManager::PlayAt(Platform::UI::Vector2 screenPos, Effect effect, bool destroyWhenDone,
                                            float scaleMultiplier) {
  SceneObject* copy = MakeCopy(effect, TopCanvasObject());
  if (!copy) return nullptr;
  RectTransform& rect = RectTransform::Of(*copy);
  // Both anchors on the same point with no offset pin the copy there: (0.5, 0.5) is the middle of
  // the canvas, whatever its size.
  rect.SetAnchors(screenPos, screenPos);
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return Finish(*copy, destroyWhenDone, scaleMultiplier);
}

UIParticleSystem* UIParticleManager::PlayAt(RectTransform& target, Effect effect, EffectPlacement placement,
                                            bool destroyWhenDone, float scaleMultiplier) {
  SceneObject& targetObject = target.GetSceneObject();
  SceneObject* copy = MakeCopy(effect, targetObject.Parent());
  if (!copy) return nullptr;
  RectTransform& rect = RectTransform::Of(*copy);
  // Under the same parent, equal anchors and offsets give the copy exactly the target's rectangle.
  rect.SetAnchors(target.AnchorMin(), target.AnchorMax());
  rect.SetOffsetMin(target.OffsetMin());
  rect.SetOffsetMax(target.OffsetMax());
  // Later siblings draw over earlier ones. For a target at index 2, InFront takes 3, just above
  // it; Behind takes 2 and so pushes the target up; OnTop goes above every sibling.
  switch (placement) {
    case EffectPlacement::InFront: copy->SetSiblingIndex(targetObject.SiblingIndex() + 1); break;
    case EffectPlacement::Behind: copy->SetSiblingIndex(targetObject.SiblingIndex()); break;
    case EffectPlacement::OnTop: copy->SetAsLastSibling(); break;
  }
  return Finish(*copy, destroyWhenDone, scaleMultiplier);
}

}  // namespace TambleEngine::GraphicalInterface
