/*
 * Builds the object tree of the currency bar in code and wires its parts together with plain
 * pointers. AddManager makes the canvas, the manager and a stretched root; AddHandler then builds
 * a pill per currency with its mark, amount label and particle controllers, and AddLayer supplies
 * the two particle layers of a controller. CurrencyManager and CurrencyHandler later work through
 * the pointers set here, so a new part has to be assigned as well as created.
 */
#include "progression/Currency/CurrencyBarTemplate.h"

#include <string>

#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Palette.h"
#include "progression/Currency/CurrencyHandler.h"
#include "progression/Currency/CurrencyParticleLayer.h"
#include "shell/pages/SortingOrderUIManager.h"

namespace TambleEngine::GraphicalInterface {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using Type = CurrencyManager::CurrencyType;

constexpr UI::Color goldColor{1.0f, 0.76f, 0.03f, 1.0f};
constexpr UI::Color gemColor{0.15f, 0.78f, 0.85f, 1.0f};
// The pill of the play screen's counters: dark ink, half see-through.
constexpr UI::Color pillColor{0.17f, 0.18f, 0.26f, 0.6f};
// Canvas units from the top right corner: the settings button keeps the
// last 110, the pages' panels start below 95.
constexpr UI::Vector2 pillSize{160.0f, 40.0f};
constexpr float pillRight = 110.0f;
constexpr float pillTop = 8.0f;
constexpr float pillGap = 4.0f;

CurrencyParticleLayer& AddLayer(SceneObject& parent, const std::string& name, UI::Color color, float size) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &parent);
  rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1.0f, 1.0f});
  auto& layer = rect.GetSceneObject().AddComponent<CurrencyParticleLayer>();
  layer.SetColor(color);
  layer.particleSize = size;
  return layer;
}

// The index is the row from the top, starting at 0; controllers is the number of bursts this
// currency can have ready at once.
CurrencyHandler& AddHandler(SceneObject& bar, Type type, int index, int controllers) {
  const bool gold = type == Type::GOLD;
  const UI::Color accent = gold ? goldColor : gemColor;
  UI::RectTransform& root = UI::RectTransform::CreateObject(gold ? "Gold" : "Gem", &bar);
  root.Stretch();
  auto& handler = root.GetSceneObject().AddComponent<CurrencyHandler>();
  handler.currencyType = type;
  // Gold needs no assignment because the handler's inventoryID already defaults to "GOLD".
  if (!gold) handler.inventoryID = CurrencyBarTemplate::gemInventoryID;

  // The sliding part: a pill in the top band, left of the settings button
  // and above the pages' panels, the second below the first.
  UI::Image& pill = UI::Controls::CreatePanel(root.GetSceneObject(), "UIHolder", pillColor);
  UI::Controls::RoundCorners(pill, 18.0f);
  // Row 0 covers 8 to 48 units from the top and row 1 covers 52 to 92, which just stays above the
  // panels at 95. A third row or a taller pill would run into them.
  const float top = pillTop + (pillSize.y + pillGap) * static_cast<float>(index);
  pill.GetRectTransform().Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-pillRight, -top}, pillSize);
  handler.uiHolder = &pill.GetRectTransform();

  // The contents get a holder of their own because the punch scales this holder while the slide
  // moves the pill. Each kills the running tweens of its own target only, so a punch does not stop
  // a slide.
  UI::RectTransform& holder = UI::RectTransform::CreateObject("TransformHolder", &pill.GetSceneObject());
  holder.Stretch();
  handler.transformHolder = &holder;
  UI::Image& mark = UI::Controls::CreateImage(
      holder.GetSceneObject(), "Mark", gold ? UI::BuiltinSprites::Circle() : UI::BuiltinSprites::RoundedRect(), accent);
  mark.GetRectTransform().Place({0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {30.0f, 30.0f});
  handler.targetCurrencyParticleTransform = &mark.GetRectTransform();
  UI::Label& amount = UI::Controls::CreateLabel(holder.GetSceneObject(), "Amount", "0", UI::Palette::kBodySize,
                                                UI::Palette::TextOnDark);
  amount.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  // The mark ends at 10 + 30 = 40 units, so starting the label at 48 leaves a gap of 8.
  amount.GetRectTransform().Stretch({48.0f, 0.0f}, {12.0f, 0.0f});
  handler.amountText = &amount;

  for (int i = 0; i < controllers; ++i) {
    // The particle objects hang under the handler's root and not under the pill, so they neither
    // slide nor scale with it.
    UI::RectTransform& object =
        UI::RectTransform::CreateObject("Particles" + std::to_string(i), &root.GetSceneObject());
    object.Stretch();
    auto& controller = object.GetSceneObject().AddComponent<CurrencyParticleController>();
    controller.currencyHandler = &handler;
    controller.ps = &AddLayer(object.GetSceneObject(), "Burst", accent, 24.0f);
    controller.psOnHit = &AddLayer(object.GetSceneObject(), "Hit", UI::Palette::TextOnDark, 10.0f);
    UI::RectTransform& trigger = UI::RectTransform::CreateObject("Collision", &object.GetSceneObject());
    trigger.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {60.0f, 60.0f});
    controller.collisionTransform = &trigger;
    // Connect() comes last, once the handler, both layers and the collision rect are assigned.
    controller.Connect();
    // The list order is the order in which CurrencyHandler::Emit looks for a ready controller.
    handler.currencyParticleControllerList.push_back(&controller);
  }
  return handler;
}

}  // namespace

CurrencyManager& CurrencyBarTemplate::AddManager(SceneObject& host, int controllers) {
  SceneObject& object = *SceneObject::Create("CurrencyManager", &host);
  UI::Controls::AddCanvas(object, SortingOrderUIManager::currencyManagerSortOrder);
  auto& manager = object.AddComponent<CurrencyManager>();
  UI::RectTransform& bar = UI::RectTransform::CreateObject("RootHolder", &object);
  bar.Stretch();
  manager.rootHolder = &bar;
  // Braced lists are evaluated from left to right, so Gold is also created before Gem under the
  // root.
  manager.currencyDict = {{Type::GOLD, &AddHandler(bar.GetSceneObject(), Type::GOLD, 0, controllers)},
                          {Type::GEM, &AddHandler(bar.GetSceneObject(), Type::GEM, 1, controllers)}};
  return manager;
}

}  // namespace TambleEngine::GraphicalInterface
