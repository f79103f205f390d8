// A picture for images: a region of a texture, with the border widths that
// stay unstretched when the image is drawn nine-sliced.
#pragma once

#include "platform/render/Texture2D.h"
#include "platform/ui/Rect.h"

#include <memory>
#include <string>

namespace Platform::UI {

// Pixels of the sprite's region kept at their size on each side.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;

  bool IsEmpty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

struct Sprite {
  std::string name;
  std::shared_ptr<Render::Texture2D> texture;
  Rect rect;  // pixels of the texture, rows from the bottom
  SpriteBorder border;
  // Where the sprite is held, as a fraction of its region, and how many
  // texture pixels make one world unit when it is shown in the world.
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;

  // The whole texture, with an optional border.
  static std::shared_ptr<Sprite> Create(std::string name, std::shared_ptr<Render::Texture2D> texture,
                                        SpriteBorder border = {}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->rect = texture ? Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}
                           : Rect{};
    sprite->texture = std::move(texture);
    sprite->border = border;
    return sprite;
  }

  // The region in texture coordinates (0 to 1).
  Rect UvRect() const {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
  }
};

}  // namespace Platform::UI
