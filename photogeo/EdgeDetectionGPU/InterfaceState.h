// The static state of the edge detector, made by Interface::Initialize and
// kept for the run (internal to this folder).
#pragma once

#include <memory>
#include <vector>

#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "photogeo/EdgeDetectionGPU/SwapTexture.h"
#include "platform/render/Vector.h"

namespace EdgeDetectionGPU {

struct InterfaceState {
  static InterfaceState& Get();

  bool initialized = false;
  std::unique_ptr<Utility::SwapTexture> swapTexture;
  std::vector<Platform::Render::Vector3> vertices;
  std::shared_ptr<Platform::Render::Mesh> mesh;
  std::vector<Interface::ColorFilters> allFilterFlags;
  std::vector<Interface::BlendOp> allBlendOps;
};

}  // namespace EdgeDetectionGPU
