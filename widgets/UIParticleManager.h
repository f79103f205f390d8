// Plays short particle bursts in UI space: a click burst where a button is
// released or a speech bubble tapped, and the other authored bursts. Each
// burst is a fresh copy of its kind's template, placed at a point of the
// top canvas, at a view position of it, or over a UI rectangle beside it in
// its parent, and destroyed once its particle system's main duration has
// passed (unless the caller keeps it). A kind that played less than its
// cool-down ago plays nothing. A persistent manager: it lives for the run
// under the persistent host, and so do the timers that end its bursts, so a
// burst outlives no scene change by accident. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticleSystem.h"
#include "platform/ui/Vector.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class UIParticleManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::UIParticleManager>();
  static constexpr const char* shortName = "UIParticleManager";

  enum class Effect { Test = 0, ClickEffect01 = 1, ClickEffect02 = 2, CelebrationEffect01 = 3 };
  enum class EffectPlacement { InFront = 0, Behind = 1, OnTop = 2 };

  // One burst kind: its template (a template path), the shortest time
  // between two bursts and the game time from which the next may play.
  class EffectListHolder {
  public:
    std::string particleSystem;
    float cooldown = 0.1f;

    float Cooldown() const { return cooldown; }
    float NextTimeReady() const { return nextTimeReady; }
    void SetNextTimeReady(float time) { nextTimeReady = time; }

  private:
    float nextTimeReady = -1.0f;
  };

  using EffectDict = std::map<Effect, EffectListHolder>;

  Platform::UI::Canvas* drawAboveAllCanvas = nullptr;
  EffectDict particleEffects;

  // The manager under the persistent host, or none with a logged error.
  static UIParticleManager* Instance();

  // At a point of the top canvas's world space (screen pixels).
  Platform::UI::UIParticleSystem* PlayAt(Platform::UI::Vector3 worldPos, Effect effect, bool destroyWhenDone = true,
                                         float scaleMultiplier = 1.0f);
  // At a view position (0 to 1 of the screen) of the top canvas.
  Platform::UI::UIParticleSystem* PlayAt(Platform::UI::Vector2 screenPos, Effect effect, bool destroyWhenDone = true,
                                         float scaleMultiplier = 1.0f);
  // Over a UI rectangle, beside it in its own parent.
  Platform::UI::UIParticleSystem* PlayAt(Platform::UI::RectTransform& target, Effect effect, EffectPlacement placement,
                                         bool destroyWhenDone = true, float scaleMultiplier = 1.0f);

  static std::string EffectName(Effect effect);
  static std::optional<Effect> ParseEffect(std::string_view name);
  // The error of a kind that has no template, by the kind's name.
  static void LogMissing(std::string_view kindName);

private:
  // Steps shared by every placement: the template's check, the cool-down
  // and the copy under `parent`; none when no burst plays.
  Platform::Engine::SceneObject* MakeCopy(Effect effect, Platform::Engine::SceneObject* parent);
  // The scale and the end of the copy.
  Platform::UI::UIParticleSystem* Finish(Platform::Engine::SceneObject& copy, bool destroyWhenDone,
                                         float scaleMultiplier);
  Platform::Engine::SceneObject* TopCanvasObject() const;
  static Platform::Engine::Routine DestroyAfter(Platform::Engine::Handle<Platform::Engine::SceneObject> copy,
                                                float seconds);

  static Platform::Engine::Handle<UIParticleManager> instance;
};

}  // namespace TambleEngine::GraphicalInterface
