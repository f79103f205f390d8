// Physics materials shipped as assets: "<streaming assets>/<path>.json"
// holding {"friction": number, "bounciness": number}. Each path is read once
// and kept, since bodies switch materials as often as every step.
#pragma once

#include <optional>
#include <string_view>

#include "platform/physics/Material.h"

namespace Platform::Physics {

class MaterialLibrary {
public:
  // Nothing when the asset is missing or is not a material (negative or
  // non-numeric values); a failed path is tried again on the next call.
  static std::optional<Material> Load(std::string_view path);
  // Forgets what was read (tests switch the assets folder).
  static void Clear();
};

}  // namespace Platform::Physics
