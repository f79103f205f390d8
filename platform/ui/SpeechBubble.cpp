#include "platform/ui/SpeechBubble.h"

#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {
namespace {

Engine::Handle<SpeechBubbleManager>& Current() {
  static Engine::Handle<SpeechBubbleManager> manager;
  return manager;
}

}  // namespace

void SpeechBubble::Place() {
  Engine::Transform* target = follow.Get();
  Engine::Transform* own = Engine::Transform::Of(GetSceneObject());
  if (target == nullptr || own == nullptr) return;
  const Engine::Vec3 at = target->Position();
  own->SetPosition({at.x + offset.x, at.y + SpeechBubbleManager::defaultHeight + offset.y, at.z});
}

void SpeechBubble::LateUpdate() {
  remaining -= static_cast<float>(Engine::Clock::DeltaTime());
  // A bubble whose object is gone has nothing to stand over.
  if (remaining <= 0 || follow.IsDestroyed()) {
    Engine::World::Destroy(&GetSceneObject());
    return;
  }
  Place();
}

SpeechBubbleManager::~SpeechBubbleManager() = default;

SpeechBubbleManager* SpeechBubbleManager::Instance() { return Current().Get(); }

void SpeechBubbleManager::Awake() { Current() = Engine::Handle<SpeechBubbleManager>(this); }

Engine::Handle<SpeechBubble> SpeechBubbleManager::AddSpeechBubble(Engine::Transform& follow, std::string text,
                                                                  SpeechBubbleStyle style, float lifetime,
                                                                  std::optional<Color> color, Vector2 offset) {
  Engine::SceneObject& object = *Engine::SceneObject::Create("SpeechBubble", &GetSceneObject());
  object.AddComponent<Engine::Transform>();
  auto& bubble = object.AddComponent<SpeechBubble>();
  bubble.text = std::move(text);
  bubble.style = style;
  bubble.color = color.value_or(defaultColor);
  bubble.offset = offset;
  bubble.remaining = lifetime;
  bubble.follow = Engine::Handle<Engine::Transform>(&follow);
  // The bubble stands in the world over what it follows, so it draws
  // through the world's camera and moves and zooms with the world.
  auto& canvas = object.AddComponent<Canvas>();
  canvas.SetRenderMode(Canvas::RenderMode::WorldSpace);
  canvas.SetScaleFactor(canvasUnitsPerWorldUnit);
  // A dark rim keeps a light bubble apart from a light paper behind it.
  auto& rim = RectTransform::CreateObject("Rim", &object).GetSceneObject().AddComponent<Image>();
  Controls::RoundCorners(rim, 20.0f);
  rim.SetColor(Color::Black());
  rim.SetRaycastTarget(false);
  rim.GetRectTransform().Stretch({-3.0f, -3.0f}, {-3.0f, -3.0f});
  auto& background = RectTransform::CreateObject("Background", &object).GetSceneObject().AddComponent<Image>();
  Controls::RoundCorners(background, 18.0f);
  background.SetColor(bubble.color);
  background.SetRaycastTarget(false);
  background.GetRectTransform().Stretch();
  auto& label = RectTransform::CreateObject("Text", &object).GetSceneObject().AddComponent<Label>();
  label.SetRichText(false);
  label.SetText(bubble.text);
  label.SetFontSize(fontSize);
  label.SetWordWrap(false);
  label.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  label.SetStyle(style == SpeechBubbleStyle::Serious   ? FontStyle::Bold
                 : style == SpeechBubbleStyle::Thought ? FontStyle::Italic
                                                       : FontStyle::Normal);
  label.SetColor(Color::Black());
  label.SetRaycastTarget(false);
  label.GetRectTransform().Stretch({padding, padding}, {padding, padding});
  // As wide as the line needs, with room for the drawn font's size, which
  // follows the camera's zoom and rounds its glyphs differently.
  const Vector2 line = label.PreferredSize();
  const float width = std::ceil(line.x * 1.1f) + 4.0f;
  const float height = line.y;
  canvas.GetRectTransform().SetSizeDelta({width + 2 * padding, height + 2 * padding});
  // Its lower edge at the bubble's place, so it rises above the speaker.
  canvas.GetRectTransform().SetPivot({0.5f, 0.0f});
  bubble.Place();
  return Engine::Handle<SpeechBubble>(&bubble);
}

void SpeechBubbleManager::ClearSpeechBubble(const Engine::Handle<SpeechBubble>& bubble) {
  if (SpeechBubble* shown = bubble.Get()) {
    // Off the screen at once; the object goes at the end of the frame.
    shown->GetSceneObject().SetActive(false);
    Engine::World::Destroy(&shown->GetSceneObject());
  }
}

void SpeechBubbleManager::ClearAll() {
  for (SpeechBubble* bubble : GetSceneObject().GetComponentsInChildren<SpeechBubble>(true)) {
    ClearSpeechBubble(Engine::Handle<SpeechBubble>(bubble));
  }
}

std::size_t SpeechBubbleManager::Count() const {
  std::size_t count = 0;
  for (SpeechBubble* bubble : GetSceneObject().GetComponentsInChildren<SpeechBubble>(false)) {
    if (bubble->IsActiveAndEnabled()) ++count;
  }
  return count;
}

}  // namespace Platform::UI
