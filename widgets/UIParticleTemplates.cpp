/*
 * Builds the burst templates in code and connects them to the particle manager. One table of looks
 * drives it all: Register makes a template from each row, and AddManager gives the manager an
 * entry with the same path. Install registers the templates and passes burst requests by name on
 * to the manager. The templates must be registered before a burst is asked for, since the manager
 * checks that they exist.
 */
#include "widgets/UIParticleTemplates.h"

#include <array>
#include <memory>

#include "platform/engine/Templates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticleSystem.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/services/UIParticleBursts.h"
#include "widgets/UIParticleManager.h"

namespace TambleEngine::GraphicalInterface::UIParticleTemplates {
namespace {

using Effect = UIParticleManager::Effect;
using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// After the shell's managers.
constexpr int managerInvokeOrder = 2;

struct BurstLook {
  Effect effect;
  float duration;
  int count;
  float speed;
  float size;
  UI::Color color;
};

// Effect::Test has no row, so it gets neither a template nor a manager entry, and playing it only
// logs an error.
constexpr std::array<BurstLook, 3> bursts{{
    {Effect::ClickEffect01, 0.5f, 10, 260.0f, 16.0f, UI::Palette::Accent},
    {Effect::ClickEffect02, 0.6f, 14, 320.0f, 14.0f, UI::Palette::TextOnDark},
    {Effect::CelebrationEffect01, 1.5f, 40, 520.0f, 22.0f, UI::Palette::Success},
}};

// The size serves both as the side of the root rectangle and as the particles' start size. The
// particles' lifetime equals the system's duration, which is also how long the manager waits
// before it destroys the copy, so the two should change together.
void BuildBurst(SceneObject& root, const BurstLook& look) {
  UI::RectTransform::Of(root).SetSizeDelta({look.size, look.size});
  auto& system = root.AddComponent<UI::UIParticleSystem>();
  system.main.duration = look.duration;
  system.main.startLifetime = look.duration;
  system.main.startSpeed = look.speed;
  system.main.startSize = look.size;
  system.main.startColor = look.color;
  system.burstCount = look.count;
}

// The UI core's bursts by kind name, at a screen position.
class ManagerBursts final : public UIParticleBursts {
public:
  void PlayAt(const std::string& kind, UI::Vector3 position, bool destroyWhenDone, float scale) override {
    const auto effect = UIParticleManager::ParseEffect(kind);
    UIParticleManager* manager = UIParticleManager::Instance();
    // Instance has already logged the missing manager, so nothing more is reported here.
    if (!manager) return;
    if (!effect) {
      UIParticleManager::LogMissing(kind);
      return;
    }
    manager->PlayAt(position, *effect, destroyWhenDone, scale);
  }
};

}  // namespace

// Register, Unregister and AddManager must arrive at the same path for a kind, so all of them come
// through here with the name from EffectName.
std::string PathOf(const char* kind) { return std::string(folder) + kind; }

void Register() {
  for (const BurstLook& look : bursts) {
    Platform::Engine::Templates::Register(PathOf(UIParticleManager::EffectName(look.effect).c_str()),
                                          [look](SceneObject& root) { BuildBurst(root, look); });
  }
}

void Unregister() {
  for (const BurstLook& look : bursts) {
    Platform::Engine::Templates::Unregister(PathOf(UIParticleManager::EffectName(look.effect).c_str()));
  }
}

void AddManager(SceneObject& host) {
  SceneObject& object = *SceneObject::Create(UIParticleManager::shortName, &host);
  auto& manager = object.AddComponent<UIParticleManager>();
  manager.invokeOrder = managerInvokeOrder;
  // The canvas sits under the manager's own object and so lives as long as the manager, which
  // keeps a plain pointer to it.
  UI::Canvas& canvas =
      UI::Controls::CreateCanvas("DrawAboveAllCanvas", SortingOrderUIManager::uiVisualEffectOnTopSortOrder, &object);
  manager.drawAboveAllCanvas = &canvas;
  for (const BurstLook& look : bursts) {
    // The lookup creates the entry, and only its path is set, so each kind keeps the default
    // cool-down of 0.1 seconds.
    manager.particleEffects[look.effect].particleSystem = PathOf(UIParticleManager::EffectName(look.effect).c_str());
  }
}

void Install() {
  Register();
  UIParticleBursts::Install(std::make_unique<ManagerBursts>());
}

}  // namespace TambleEngine::GraphicalInterface::UIParticleTemplates
