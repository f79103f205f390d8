// One linked program of a shader pass: its blend mode and the uniforms the
// drawing code fills. Holds no GL headers.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Shader.h"

namespace Platform::Render {

struct UniformSlot {
  std::string name;  // without a trailing "[0]" for arrays
  int location = -1;
  unsigned type = 0;  // GL type enum
  int size = 1;       // array length
  int textureUnit = -1;
};

struct ShaderProgram {
  unsigned program = 0;  // 0: failed to build
  BlendMode blend = BlendMode::Off;
  std::vector<UniformSlot> uniforms;
  int objectToWorld = -1;
  int matrixVP = -1;
};

}  // namespace Platform::Render
