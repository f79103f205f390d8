#include "platform/ui/SpeechBubble.h"

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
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
  auto& label = RectTransform::CreateObject("Text", &object).GetSceneObject().AddComponent<Label>();
  label.SetRichText(false);
  label.SetText(bubble.text);
  label.SetStyle(style == SpeechBubbleStyle::Serious ? FontStyle::Bold
                 : style == SpeechBubbleStyle::Thought ? FontStyle::Italic
                                                        : FontStyle::Normal);
  label.SetColor(Color::Black());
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
