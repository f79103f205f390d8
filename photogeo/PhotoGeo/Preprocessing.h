// Edge-preserving smoothing of photos before classification.
#pragma once

#include <vector>

#include "platform/render/Vector.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class Preprocessing {
public:
  static constexpr const char* kClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Edit::Modules::PhotoGeo::Core::Preprocessing>();

  // Kuwahara filter over pixels (width x height, rows from the bottom; alpha
  // kept). kernelSize must be odd and greater than 2, else the error
  // "KuwaharaFilter: Filter size not valid." is logged and nothing changes.
  // Sizes that do not fit throw std::invalid_argument.
  static void Kuwahara(std::vector<Platform::Render::Color>& pixels, int width, int height, int kernelSize);
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
