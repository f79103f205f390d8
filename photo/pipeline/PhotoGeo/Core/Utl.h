// Geometric and colour helpers of the photo pipeline, and the read-back of
// render targets into textures.
#pragma once

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class Utl {
public:
  static constexpr const char* kClassName = "TambleEngine.Edit.Modules.PhotoGeo.Core.Utl";

  // Colour conversions and texture passes.

  // Geometry and the processor-side helpers.
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
