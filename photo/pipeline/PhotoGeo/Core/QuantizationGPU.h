// Colour classification of the layer texture on the graphics card, the
// passes that edit the layer texture in place, and the layer map read from
// it.
#pragma once

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class QuantizationGPU {
public:
  static constexpr const char* kClassName = "TambleEngine.Edit.Modules.PhotoGeo.Core.QuantizationGPU";

  // Classification, the in-place passes and the exchange buffer.

  // Layer maps on the processor: region sizes, small-region removal and the
  // layer texture written back from a map.

  class CoordinateSystem;
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
