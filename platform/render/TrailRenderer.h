// The trail behind a moving object: its width along the trail is the
// authored width times widthMultiplier. It holds the trail's settings; the
// trail's mesh is not drawn yet.
#pragma once

#include "platform/engine/Component.h"

namespace Platform::Render {

class TrailRenderer final : public Engine::Component {
public:
  float startWidth = 1.0f;
  float widthMultiplier = 1.0f;
  float time = 0.5f;  // seconds a point of the trail lives

  // The width at the trail's head.
  float HeadWidth() const { return startWidth * widthMultiplier; }
};

}  // namespace Platform::Render
