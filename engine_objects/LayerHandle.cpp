/*
 * Converts between a layer mask and its index by shifting: 512 gives 9, and 9 gives 512.
 */
#include "engine_objects/LayerHandle.h"

namespace TambleEngine::DataType {

int LayerHandle::GetIndex(std::int32_t layerMask) {
  int index = 0;
  while (layerMask > 1) {
    layerMask >>= 1;
    ++index;
  }
  return index;
}

std::int32_t LayerHandle::GetLayer(int index) {
  // The shift is unsigned because index 31 reaches the sign bit; GetIndex returns 0 for that
  // negative mask.
  return static_cast<std::int32_t>(std::uint32_t{1} << (static_cast<unsigned>(index) & 31u));
}

}  // namespace TambleEngine::DataType
