// Speech bubbles shown over scene objects: a manager component makes a
// bubble that follows a transform for a time, in a style, with a colour
// (its own unless one is given) and an offset above the followed object.
// A bubble is a world-space canvas: a rounded box sized to its one-line text,
// drawn over the world. A bubble's text is always plain: tags show as written. When its time is
// over, or it is cleared, the bubble is destroyed; hold it through a handle
// to ask whether it is still showing. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Vector.h"

namespace Platform::Engine {
class Transform;
}

namespace Platform::UI {

class Label;

enum class SpeechBubbleStyle { Normal = 0, Serious = 1, Thought = 2 };

class SpeechBubble final : public Engine::Component {
public:
  const std::string& Text() const { return text; }
  SpeechBubbleStyle Style() const { return style; }
  Color BubbleColor() const { return color; }
  // Seconds left to show.
  float Remaining() const { return remaining; }
  // The followed object's transform, or none once it is gone.
  Engine::Transform* Following() const { return follow.Get(); }

protected:
  void LateUpdate() override;

private:
  friend class SpeechBubbleManager;
  void Place();

  std::string text;
  SpeechBubbleStyle style = SpeechBubbleStyle::Normal;
  Color color;
  Vector2 offset;
  float remaining = 0;
  Engine::Handle<Engine::Transform> follow;
};

class SpeechBubbleManager final : public Engine::Component {
public:
  // Height above the followed object's origin where bubbles sit, before
  // their own offset.
  static constexpr float defaultHeight = 1.5f;
  // A bubble is a world-space canvas: its size in canvas units, so many to
  // a world unit.
  static constexpr float canvasUnitsPerWorldUnit = 60.0f;
  static constexpr float fontSize = 28.0f;
  static constexpr float padding = 14.0f;

  ~SpeechBubbleManager() override;

  // The manager that woke up last and still exists, or none.
  static SpeechBubbleManager* Instance();

  Color DefaultColor() const { return defaultColor; }
  void SetDefaultColor(Color value) { defaultColor = value; }

  // A new bubble under this manager's object.
  Engine::Handle<SpeechBubble> AddSpeechBubble(Engine::Transform& follow, std::string text, SpeechBubbleStyle style,
                                               float lifetime, std::optional<Color> color = std::nullopt,
                                               Vector2 offset = {});
  // Removes the bubble from the screen; a gone one is ignored.
  void ClearSpeechBubble(const Engine::Handle<SpeechBubble>& bubble);
  void ClearAll();
  // Bubbles showing now.
  std::size_t Count() const;

protected:
  void Awake() override;

private:
  Color defaultColor = Color::White();
};

}  // namespace Platform::UI
