// Contour tracing of one layer of a layer map by marching squares: every
// boundary of the layer's regions becomes a closed outline in pixel units.
#pragma once

#include <cstdint>
#include <span>

#include "engine_objects/Native/OutlineLayerData.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class Tracing {
public:
  static constexpr const char* kClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Edit::Modules::PhotoGeo::Core::Tracing>();
  using Outlines = DataType::Native::OutlineLayerData::Outlines;

  // A corner of the grid or a step, in doubled pixel units for edge points.
  struct Int2 {
    int x = 0;
    int y = 0;
    friend bool operator==(Int2, Int2) = default;
  };

  // Outlines of the pixels whose value is layerValue in a width x height map
  // (row 0 at the top), in pixel units with x from 0 to width and y from 0 to
  // height upward. Each outline repeats its first point at its end; outer
  // boundaries run clockwise, holes counter-clockwise. A map smaller than
  // width x height, or a negative size, throws std::invalid_argument.
  static Outlines MarchingSquares(std::span<const std::uint32_t> layerMap, std::uint32_t layerValue, int width,
                                  int height);

  // The corner's four bits: 8 top-left, 4 top-right, 2 bottom-right,
  // 1 bottom-left pixel inside; pixels outside the map are outside.
  static int GetConfiguration(std::span<const std::uint32_t> layerMap, std::uint32_t layerValue, int width, int height,
                              int x, int y);

  // One step of the walk through the corner pos of the given configuration:
  // sets entry and exit (doubled units), dir = exit - entry, and moves pos to
  // the next corner. Configurations 0 and 15 change nothing.
  static void ResolveSquare(int configuration, Int2& dir, Int2& pos, Int2& entry, Int2& exit);
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
