// The trail behind a moving object: its width along the trail is the
// authored width times widthMultiplier, its colour along the trail (0 at
// the head, 1 at the tail) the colour gradient. It holds the trail's
// settings; the trail's mesh is not drawn yet.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Vector.h"

namespace Platform::Render {

// Colour and alpha keys over 0..1, blended between keys.
struct Gradient {
  struct ColorKey {
    Color color;
    float time = 0;
  };
  struct AlphaKey {
    float alpha = 1;
    float time = 0;
  };
  std::vector<ColorKey> colorKeys{{Color::White(), 0.0f}, {Color::White(), 1.0f}};
  std::vector<AlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

class TrailRenderer final : public Engine::Component {
public:
  float startWidth = 1.0f;
  float widthMultiplier = 1.0f;
  float time = 0.5f;  // seconds a point of the trail lives
  Gradient colorGradient;

  // The width at the trail's head.
  float HeadWidth() const { return startWidth * widthMultiplier; }
  // Forgets the points drawn so far (none are kept while the mesh is not drawn).
  void Clear() {}
};

}  // namespace Platform::Render
