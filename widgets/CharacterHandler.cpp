/*
 * Paints two keeper portraits pixel by pixel, wraps them in character records, and answers
 * look-ups of those records by key. On Init the manager fills an empty dictionary with that cast
 * and puts itself in the shared cached handle. Look-ups go through this handle, or search the
 * persistent host's children when it is empty. With no manager found, they read a fixed cast
 * without portraits, so a look-up needs no prior Init.
 */
#include "widgets/CharacterHandler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/Debug.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Texture2D.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Render::Color;

// PortraitPixel places its shapes in absolute pixels on a 128 by 128 canvas, so changing this size
// alone would crop or shift the drawing, not scale it.
constexpr int portraitSize = 128;

// Blends by coverage times the top colour's alpha. Alpha keeps the larger of the two values, so a
// soft edge drawn over an opaque pixel leaves it opaque.
Color Over(Color base, Color top, float coverage) {
  const float a = std::clamp(coverage, 0.0f, 1.0f) * top.a;
  return {base.r + (top.r - base.r) * a, base.g + (top.g - base.g) * a, base.b + (top.b - base.b) * a,
          std::max(base.a, a)};
}

// Coverage of a soft-edged disc (or ellipse, scaled by sx, sy) at p.
float Disc(float x, float y, float cx, float cy, float radius, float sx = 1, float sy = 1) {
  const float dx = (x - cx) / sx, dy = (y - cy) / sy;
  // Coverage is 0.5 exactly on the radius and runs from 1 to 0 over one unit of scaled distance:
  // for radius 6, distance 5.5 gives 1 and 6.5 gives 0.
  return std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

// The workshop keeper: a round, bearded paper craftsman with a pencil behind
// his ear and a work cap; the sad one's brows and mouth turn down.
Color PortraitPixel(int px, int py, bool sad) {
  const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(portraitSize - py) - 0.5f;  // y up
  const Color skin{0.98f, 0.80f, 0.62f, 1}, beard{0.55f, 0.36f, 0.22f, 1}, cap{0.22f, 0.45f, 0.72f, 1};
  const Color ink{0.15f, 0.12f, 0.12f, 1}, apron{0.40f, 0.62f, 0.36f, 1}, pencil{1.0f, 0.78f, 0.18f, 1};
  // Layers are painted back to front, so the order of the calls below decides what hides what.
  Color c = Color::Clear();
  c = Over(c, apron, Disc(x, y, 64, -10, 52, 1.2f, 1.0f));                          // shoulders
  c = Over(c, skin, Disc(x, y, 64, 62, 38, 1.0f, 1.05f));                           // face
  // The y < 52 test cuts the ellipse off flat, since it would otherwise reach up to about y = 61,
  // over the nose.
  c = Over(c, beard, Disc(x, y, 64, 40, 30, 1.1f, 0.7f) * (y < 52 ? 1.0f : 0.0f));  // beard
  c = Over(c, skin, Disc(x, y, 64, 50, 12, 1.4f, 0.6f));                            // cheeks above the beard
  c = Over(c, cap, Disc(x, y, 64, 92, 36, 1.05f, 0.45f) * (y > 86 ? 1.0f : 0.0f));  // cap
  c = Over(c, cap, std::clamp(1.0f - std::abs(y - 88.0f) / 3.0f, 0.0f, 1.0f) * (std::abs(x - 74) < 40 ? 1.0f : 0.0f));
  // Pencil behind the right ear.
  const float along = (x - 96) * 0.8f + (y - 70) * 0.6f, across = -(x - 96) * 0.6f + (y - 70) * 0.8f;
  // (0.8, 0.6) is a unit vector, so along and across are true pixel distances from (96, 70): a bar
  // 32 long and 7 wide, whose last 5 pixels are the ink tip.
  if (std::abs(along) < 16 && std::abs(across) < 3.5f) c = Over(c, along > 11 ? ink : pencil, 1);
  // Eyes, brows, nose and mouth.
  for (const float ex : {50.0f, 78.0f}) {
    c = Over(c, ink, Disc(x, y, ex, 66, 4.5f));
    // The sign flips between the two eyes, which makes the brows mirror each other about x = 64.
    const float tilt = (ex < 64 ? 1.0f : -1.0f) * (sad ? -0.35f : 0.15f);
    const float browY = 77 + (x - ex) * tilt;
    if (std::abs(x - ex) < 8) c = Over(c, beard, std::clamp(2.0f - std::abs(y - browY), 0.0f, 1.0f));
  }
  c = Over(c, Color{0.93f, 0.62f, 0.50f, 1}, Disc(x, y, 64, 56, 6));
  const float curve = sad ? -0.035f : 0.035f;
  // A parabola around x = 64: the happy mouth is at y = 42 in the middle and about 47 near its
  // ends, the sad one at 46 and about 41.
  const float mouthY = 44 + curve * (x - 64) * (x - 64) - (sad ? -2.0f : 2.0f);
  if (std::abs(x - 64) < 12) c = Over(c, ink, std::clamp(1.8f - std::abs(y - mouthY), 0.0f, 1.0f));
  if (sad) c = Over(c, Color{0.45f, 0.70f, 0.95f, 1}, Disc(x, y, 47, 57, 2.5f, 1.0f, 1.6f));  // a tear
  return c;
}

std::shared_ptr<const Platform::UI::Sprite> DrawPortrait(const std::string& name, bool sad) {
  if (!Platform::Render::GraphicsContext::Current()) return nullptr;
  auto texture = std::make_shared<Platform::Render::Texture2D>(portraitSize, portraitSize);
  // PortraitPixel counts rows from the top while the texture is filled from the bottom row up,
  // hence the flipped row in SetPixel: y = 0 goes to row 127.
  for (int y = 0; y < portraitSize; ++y)
    for (int x = 0; x < portraitSize; ++x) texture->SetPixel(x, portraitSize - 1 - y, PortraitPixel(x, y, sad));
  texture->Apply(false, false);
  auto sprite = Platform::UI::Sprite::Create(name, texture);
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

// Returns a record that is still mutable, so ShippedCast can adjust the sad one before it is
// stored as const. A null portrait is allowed.
std::shared_ptr<CharacterHandler::Character> MakeKeeper(std::shared_ptr<const Platform::UI::Sprite> portrait) {
  auto made = std::make_shared<CharacterHandler::Character>();
  made->name = "Workshop Keeper";
  made->portraitSprite = std::move(portrait);
  made->audioEnterFeedbackClipName = "UI_Pop";
  made->audioCloseFeedbackClipName = "UI_Shelf_Out";
  made->audioTalkFeedbackClipNames = {"Text_Bubble_01"};
  return made;
}

}  // namespace

Platform::Engine::Handle<CharacterHandler> CharacterHandler::cached;

CharacterHandler* CharacterHandler::Instance() {
  if (CharacterHandler* live = cached.Get()) return live;
  cached = ScenePersistent::GetSingletonComponent<CharacterHandler>();
  return cached.Get();
}

// Unlike Instance, checks that the persistent host exists before touching it, so a look-up without
// a manager simply gets null. A manager found among the children is cached for the next call.
CharacterHandler* CharacterHandler::QuietInstance() {
  if (CharacterHandler* live = cached.Get()) return live;
  if (!ScenePersistent::Exists()) return nullptr;
  for (ScenePersistentObject* manager : ScenePersistent::ChildrenObjects()) {
    if (auto* handler = dynamic_cast<CharacterHandler*>(manager)) {
      cached = handler;
      return handler;
    }
  }
  return nullptr;
}

std::shared_ptr<const CharacterHandler::Character> CharacterHandler::DefaultWorkshopKeeper() {
  static const std::shared_ptr<const Character> keeper = MakeKeeper(nullptr);
  return keeper;
}

CharacterHandler::CharacterDict CharacterHandler::ShippedCast() {
  // Without a graphics context both keys share one record, so the sad keeper then talks at the
  // default pace of 5 letters, not 7.
  if (!Platform::Render::GraphicsContext::Current())
    return {{workshopKeeper, DefaultWorkshopKeeper()}, {workshopKeeperSad, DefaultWorkshopKeeper()}};
  auto sad = MakeKeeper(DrawPortrait(workshopKeeperSad, true));
  sad->audioTalkFeedbackEveryXLetter = 7;  // slower, heavier talk
  return {{workshopKeeper, MakeKeeper(DrawPortrait(workshopKeeper, false))}, {workshopKeeperSad, std::move(sad)}};
}

void CharacterHandler::Init() {
  ScenePersistentObject::Init();
  // A dictionary that already has entries is kept whole; the shipped cast is not merged into it.
  if (characterDictionary.empty()) characterDictionary = ShippedCast();
  cached = this;
}

std::shared_ptr<const CharacterHandler::Character> CharacterHandler::GetCharacter(const std::string& keyName) {
  static const CharacterDict fallback = {{workshopKeeper, DefaultWorkshopKeeper()},
                                         {workshopKeeperSad, DefaultWorkshopKeeper()}};
  const CharacterHandler* handler = QuietInstance();
  // The fallback replaces a missing manager, not a missing key: once a manager is found, only its
  // own dictionary is searched.
  const CharacterDict& cast = handler ? handler->characterDictionary : fallback;
  // An entry holding a null pointer counts as not found, so callers never receive null.
  if (auto found = cast.find(keyName); found != cast.end() && found->second) return found->second;
  Debug::LogError(std::string(className) + ": Couldn't find character in dictionary. " + keyName);
  throw std::runtime_error(notFoundMessage);
}

}  // namespace TambleEngine::GraphicalInterface
