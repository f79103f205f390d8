/*
 * Builds the player character entirely in code and registers the builder as a template. Build sets
 * up the node tree, draws the body from coloured meshes, and connects the animator, the animation
 * controller, the rig pose and the effects controller. DrawCharacter hands back handles to the
 * parts that move, and AddEffects fills the lists and the theme table that the effects controller
 * plays from. The animator is made first, because the animation controller and the rig pose are
 * both given it.
 */
#include "play_screen/Character/CharacterPlatformerGraphics.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine_objects/Native/AssetCatalogue.h"
#include "foundation/MaterialManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "play_screen/Character/CharacterParticleSystem.h"
#include "play_screen/Character/CharacterPlatformerAnimController.h"
#include "play_screen/Character/CharacterPlatformerEffectsController.h"
#include "play_screen/Character/CharacterRigPose.h"
#include "play_screen/ThemeManager.h"
#include "shell/effects/UIAnimator.h"
#include "simulation/Control/CharacterGraphicsTemplate.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Render::Color;
using Platform::Render::Color32;

// The palette of the drawn character: a warm orange paper creature with a
// pencil-brown outline.
constexpr Color outline{0.30f, 0.18f, 0.10f, 1};
// Each rim and centre pair gives the two ends of a gradient, blended across the mesh from its
// vertex colours.
constexpr Color bodyRim{0.93f, 0.52f, 0.16f, 1};
constexpr Color bodyCentre{1.00f, 0.72f, 0.34f, 1};
constexpr Color bellyRim{1.00f, 0.86f, 0.62f, 1};
constexpr Color bellyCentre{1.00f, 0.95f, 0.84f, 1};
constexpr Color eyeWhite{1, 1, 1, 1};
constexpr Color pupil{0.10f, 0.07f, 0.06f, 1};
constexpr Color leafRim{0.24f, 0.58f, 0.22f, 1};
constexpr Color leafCentre{0.46f, 0.80f, 0.35f, 1};
constexpr Color cheek{0.98f, 0.45f, 0.40f, 0.7f};

// A filled ellipse, lighter towards its centre (shifted up-front, where the
// light comes from).
std::shared_ptr<Platform::Render::Mesh> Ellipse(float rx, float ry, Color centre, Color rim) {
  // The ellipse is a fan of 40 triangles around one inner vertex, 41 vertices in all.
  constexpr int segments = 40;
  auto mesh = std::make_shared<Platform::Render::Mesh>();
  // The inner vertex sits off the middle but well inside the rim, so no triangle of the fan folds
  // over.
  std::vector<Platform::Render::Vector3> vertices{{rx * 0.2f, ry * 0.25f, 0}};
  std::vector<Color> colors{centre};
  std::vector<std::uint32_t> triangles;
  for (int i = 0; i < segments; ++i) {
    const float angle = static_cast<float>(i) / segments * 2 * std::numbers::pi_v<float>;
    vertices.push_back({rx * std::cos(angle), ry * std::sin(angle), 0});
    colors.push_back(rim);
    // Vertex 0 is the centre, so rim point i has index i + 1. The last one, i = 39, has index 40
    // and closes the fan back to index 1.
    const auto at = static_cast<std::uint32_t>(i + 1);
    triangles.insert(triangles.end(), {0, at, i + 1 == segments ? 1u : at + 1});
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  return mesh;
}

// A leaf: two arcs meeting in points at its base and tip.
std::shared_ptr<Platform::Render::Mesh> Leaf(float length, float width) {
  // Each side has 13 points, so with the inner vertex the leaf has 27.
  constexpr int steps = 12;
  auto mesh = std::make_shared<Platform::Render::Mesh>();
  std::vector<Platform::Render::Vector3> vertices{{0, length * 0.45f, 0}};
  std::vector<Color> colors{leafCentre};
  for (int side : {1, -1}) {
    for (int i = 0; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      // The sine is zero at base and tip and 1 halfway up, so width is the reach to one side and
      // the leaf is twice as wide in full.
      vertices.push_back({side * width * std::sin(t * std::numbers::pi_v<float>), length * t, 0});
      colors.push_back(leafRim);
    }
  }
  std::vector<std::uint32_t> triangles;
  const auto count = static_cast<std::uint32_t>(vertices.size());
  // Both sides run from base to tip, so the fan also links the tip of the first (index 13) to the
  // base of the second (index 14). Those corners and the inner vertex lie on the line x = 0, so
  // that triangle has practically no area and does not show. The same holds for the closing
  // triangle below.
  for (std::uint32_t i = 1; i + 1 < count; ++i) triangles.insert(triangles.end(), {0, i, i + 1});
  triangles.insert(triangles.end(), {0, count - 1, 1});
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  return mesh;
}

// Gives each node a Transform straight away, as HandleOf and Build fetch it with Transform::Of.
SceneObject& Node(const std::string& name, SceneObject& parent, Platform::Engine::Vec3 position = {}) {
  SceneObject* object = SceneObject::Create(name, &parent);
  object->AddComponent<Transform>().SetLocalPosition(position);
  return *object;
}

// The parts all lie at z = 0, so the sorting order has to settle which covers which. They share
// one material name and differ by their vertex colours.
SceneObject& Part(const std::string& name, SceneObject& parent, Platform::Engine::Vec3 position,
                  std::shared_ptr<Platform::Render::Mesh> mesh, int order) {
  SceneObject& object = Node(name, parent, position);
  object.AddComponent<Platform::Render::MeshFilter>().SetSharedMesh(std::move(mesh));
  auto& renderer = object.AddComponent<Platform::Render::MeshRenderer>();
  renderer.castShadows = false;
  renderer.receiveShadows = false;
  renderer.GetRenderer().SetSharedMaterial(Utility::Native::MaterialManager::LoadMaterial("Unlit/Color", {}));
  renderer.GetRenderer().SetSortingOrder(order);
  return object;
}

// An outlined round part: the outline is the same shape, a little larger,
// drawn just behind.
SceneObject& Outlined(const std::string& name, SceneObject& parent, Platform::Engine::Vec3 position, float rx, float ry,
                      Color centre, Color rim, int order) {
  // Takes up two sorting orders, the given one for the outline and the next for the fill, so a
  // part meant to lie on top needs at least order + 2. The returned node holds both, so moving it
  // keeps the outline around the fill.
  SceneObject& object = Node(name, parent, position);
  Part(name + "Outline", object, {}, Ellipse(rx + 0.025f, ry + 0.025f, outline, outline), order);
  Part(name + "Fill", object, {}, Ellipse(rx, ry, centre, rim), order + 1);
  return object;
}

Platform::Engine::Handle<Transform> HandleOf(SceneObject& object) {
  return Platform::Engine::Handle<Transform>(Transform::Of(object));
}

// The drawn body, facing right, its feet at the origin.
CharacterRigPose::Parts DrawCharacter(SceneObject& direction) {
  // The feet hang on the direction node and everything else on the body node, so the body can be
  // moved without dragging the feet along. The orders rise from the back foot (0) to the front
  // foot (13), which puts the far limbs behind the torso and the near ones before it.
  CharacterRigPose::Parts parts;
  parts.backFoot = HandleOf(Outlined("BackFoot", direction, {-0.1f, 0.05f, 0}, 0.11f, 0.055f, outline, outline, 0));
  SceneObject& body = Node("Body", direction);
  parts.body = HandleOf(body);
  parts.backHand = HandleOf(Outlined("BackHand", body, {-0.3f, 0.36f, 0}, 0.065f, 0.065f, bodyCentre, bodyRim, 2));
  Part("Tuft", body, {-0.02f, 0.74f, 0}, Leaf(0.2f, 0.07f), 3);
  Outlined("Torso", body, {0, 0.4f, 0}, 0.34f, 0.36f, bodyCentre, bodyRim, 4);
  Part("Belly", body, {0.08f, 0.3f, 0}, Ellipse(0.2f, 0.17f, bellyCentre, bellyRim), 6);
  Part("Cheek", body, {0.2f, 0.38f, 0}, Ellipse(0.05f, 0.03f, cheek, cheek), 7);
  SceneObject& eyes = Node("Eyes", body, {0.1f, 0.52f, 0});
  parts.eyes = HandleOf(eyes);
  // Both eyes can share orders 8 to 10 because only their outlines meet. The back eye's fill ends
  // at x = -0.05 + 0.056 = 0.006, and the front eye's outline starts at 0.1 - 0.068 - 0.025 =
  // 0.007.
  for (const auto& [name, x, size] : {std::tuple{"BackEye", -0.05f, 0.07f}, std::tuple{"FrontEye", 0.1f, 0.085f}}) {
    SceneObject& eye = Outlined(name, eyes, {x, 0, 0}, size * 0.8f, size, eyeWhite, eyeWhite, 8);
    Part(std::string(name) + "Pupil", eye, {size * 0.3f, -size * 0.1f, 0},
         Ellipse(size * 0.4f, size * 0.5f, pupil, pupil), 10);
  }
  parts.frontHand = HandleOf(Outlined("FrontHand", body, {0.3f, 0.33f, 0}, 0.07f, 0.07f, bodyCentre, bodyRim, 11));
  parts.frontFoot = HandleOf(Outlined("FrontFoot", direction, {0.11f, 0.05f, 0}, 0.12f, 0.06f, outline, outline, 13));
  return parts;
}

CharacterParticleSystem& Effect(const std::string& name, SceneObject& parent, Platform::Engine::Vec3 position,
                                const CharacterParticleSystem::MainModule& main) {
  SceneObject& object = Node(name, parent, position);
  auto& system = object.AddComponent<CharacterParticleSystem>();
  system.main = main;
  // Mixes the name with the number of children, which grows with each system added, so that
  // systems with equal settings, such as the confetti, do not throw the same pattern.
  system.SetRandomSeed(static_cast<std::uint32_t>(std::hash<std::string>{}(name) + parent.ChildCount()));
  return system;
}

CharacterPlatformerEffectsController::SystemHandle HandleOf(CharacterParticleSystem& system) {
  return CharacterPlatformerEffectsController::SystemHandle(&system);
}

// A puff out of the ground to both sides.
CharacterParticleSystem::MainModule Puff(Color32 color, int count, float speed) {
  return {.duration = 0.3f,
          .burstCount = count,
          .startLifetime = 0.45f,
          .startSpeed = speed,
          .startSize = 0.12f,
          .gravity = 1.5f,
          .direction = 90,
          .spread = 160,
          .spawnRadius = 0.08f,
          .startColor = color};
}

void AddEffects(SceneObject& root, CharacterPlatformerEffectsController& effects) {
  // The effects hang on the root rather than the direction node, so they neither mirror nor lean
  // with the body.
  SceneObject& holder = Node("Effects", root);
  using Main = CharacterParticleSystem::MainModule;
  using ThemeType = ThemeManager::ThemeType;
  const auto theme = [&](ThemeType type, const std::string& name, Color32 color, float gravity) {
    // A landing throws more and faster dust than a jump: 10 particles at 2.4 against 6 at 1.6.
    Main jump = Puff(color, 6, 1.6f);
    Main land = Puff(color, 10, 2.4f);
    // Replaces the gravity that Puff sets, so each theme chooses its own.
    jump.gravity = land.gravity = gravity;
    effects.themeEffectDict[static_cast<int>(type)] = {
        HandleOf(Effect(name + "JumpDust", holder, {0, 0.02f, 0}, jump)),
        HandleOf(Effect(name + "LandDust", holder, {0, 0.02f, 0}, land))};
  };
  // Paper dust by default; splashes in the rain; sparkles at night.
  theme(ThemeType::NONE, "Paper", {165, 145, 120, 255}, 1.5f);
  // Must follow the NONE call and counts on NONE being number 0, the key that the effects
  // controller also falls back to. Only the handles are copied, so these themes play the same two
  // systems.
  effects.themeEffectDict[static_cast<int>(ThemeType::NORMAL)] = effects.themeEffectDict[0];
  effects.themeEffectDict[static_cast<int>(ThemeType::DAY)] = effects.themeEffectDict[0];
  theme(ThemeType::RAIN, "Rain", {120, 170, 235, 255}, -6);
  theme(ThemeType::NIGHT, "Night", {235, 240, 160, 255}, 0.5f);

  // The fixed effects: a burst thrown once, or a stream while it plays.
  const auto burst = [](int count, float lifetime, float speed, float size, float gravity, Color32 color) {
    return Main{.duration = 0.5f,
                .burstCount = count,
                .startLifetime = lifetime,
                .startSpeed = speed,
                .startSize = size,
                .gravity = gravity,
                .direction = 90,
                .spread = 360,
                .startColor = color};
  };
  const auto stream = [](int perSecond, float lifetime, float size, float gravity, float radius, Color32 color) {
    return Main{.duration = 0.5f,
                .loop = true,
                .burstCount = 3,
                .rateOverTime = static_cast<float>(perSecond),
                .startLifetime = lifetime,
                .startSpeed = 0.5f,
                .startSize = size,
                .gravity = gravity,
                .spawnRadius = radius,
                .startColor = color};
  };
  // The colour stays empty here because the loop below gives each confetti system its own.
  Main confetti = burst(14, 1.2f, 4, 0.1f, -5, {});
  confetti.spread = 100;
  Main death = burst(18, 0.8f, 2.2f, 0.2f, 0.8f, {120, 110, 105, 255});
  death.spawnRadius = 0.2f;
  // One row for each fixed system. The reference lets a row name the controller's list that its
  // system is added to, so the controller must outlive the table, as it does here.
  struct Fixed {
    const char* name;
    CharacterPlatformerEffectsController::Systems& into;
    float height;
    Main main;
  };
  // The three confetti rows must stay first, since the loop matches colours to rows by index. The
  // swirl is white because the effects controller writes white, with a fading alpha, into its live
  // particles.
  const std::vector<Fixed> fixed = {
      {"VictoryConfettiRed", effects.victoryParticleSystem, 0.6f, confetti},
      {"VictoryConfettiYellow", effects.victoryParticleSystem, 0.6f, confetti},
      {"VictoryConfettiBlue", effects.victoryParticleSystem, 0.6f, confetti},
      {"DeathPuff", effects.deathParticleSystem, 0.35f, death},
      {"DamageSparks", effects.damageParticleSystem, 0.4f, burst(10, 0.35f, 3.5f, 0.08f, -4, {245, 60, 50, 255})},
      {"ImmortalGlow", effects.immortalParticleSystem, 0.4f, stream(16, 0.4f, 0.08f, 1, 0.4f, {255, 250, 200, 255})},
      {"InvertedSwirl", effects.invertedControlParticleSystem, 0.95f,
       stream(12, 0.5f, 0.09f, 0, 0.15f, {255, 255, 255, 255})}};
  const Color32 confettiColors[] = {{250, 90, 80, 255}, {255, 210, 60, 255}, {90, 180, 250, 255}};
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    // Works on a copy, as the table is const. Rows 0 to 2 get a confetti colour, and from row 3,
    // the death puff, on they keep the colour set above.
    Main main = fixed[i].main;
    if (i < std::size(confettiColors)) main.startColor = confettiColors[i];
    fixed[i].into.push_back(HandleOf(Effect(fixed[i].name, holder, {0, fixed[i].height, 0}, main)));
  }
}

}  // namespace

// Assembles the character under the given root. The root may already carry a Transform, so one is
// added only when it is missing, before any child node is made.
void CharacterPlatformerGraphics::Build(SceneObject& root) {
  if (Transform::Of(root) == nullptr) root.AddComponent<Transform>();
  auto& animator = root.AddComponent<UIAnimator>(CharacterPlatformerAnimController::MakeAnimatorController());
  // Our transforms draw no turn about y: this node stands for the half turn
  // that the direction transform's angles keep, so that mirroring and lean
  // show as in a turned rig.
  SceneObject& yaw = Node("Yaw", root);
  // The two x scales multiply. Facing right, the animation controller sets -1 on the direction
  // node, and -1 times -1 shows the body as drawn, facing right. Facing left it sets 1, and the
  // product of -1 mirrors the body. This mirror also reverses the sense of the turns about z
  // beneath it.
  Transform::Of(yaw)->SetLocalScale({-1, 1, 1});
  SceneObject& direction = Node("Direction", yaw);
  // Matches the start angles in the animation controller, which writes them back whenever it
  // resets or leans this node.
  Transform::Of(direction)->SetLocalEulerAngles({0, 180, 0});
  const CharacterRigPose::Parts parts = DrawCharacter(direction);

  auto& controller = root.AddComponent<CharacterPlatformerAnimController>();
  // Done while building, so the controller has its animator and transform before Initialize is
  // called on it.
  controller.Set(animator, *Transform::Of(direction));
  root.AddComponent<CharacterRigPose>().Set(animator, parts);
  AddEffects(root, root.AddComponent<CharacterPlatformerEffectsController>());
  root.AddComponent<Play::Control::CharacterSkin>();
}

// Uses one path for both the template and the catalogue entry, so a prefab found in the catalogue
// leads to this builder. Build is passed as a function, so registering creates no character.
void CharacterPlatformerGraphics::Register() {
  const std::string path(Play::Control::CharacterGraphicsTemplate::path);
  Platform::Engine::Templates::Register(path, &Build);
  DataType::Native::AssetCatalogue::Register(DataType::Native::AssetCatalogue::Kind::Prefab, path);
}

}  // namespace TambleEngine::GraphicalInterface
