// A shader looked up by name: assets/shaders/<name>.glsl, GLSL ES 3.00 with
// a few lines of our own:
//   #pass [Name]                  starts a pass; text before the first pass
//                                 is shared by all (a file without one is a
//                                 single pass)
//   #pragma blend off|alpha|premultiplied|additive|multiply
//                                 blending of the pass (or of all passes
//                                 when given in the shared text)
//   #pragma default NAME v [v v v] / white / black
//                                 the value a uniform takes when neither the
//                                 material nor the property block sets it
//   #include "File.glsl"          text of another file under assets/shaders
// Each stage is compiled with VERTEX or FRAGMENT defined, and with every
// keyword of the material defined, one program per keyword set.
// Uniforms the drawing code sets: mat4 _ObjectToWorld, mat4 _MatrixVP.
// Vertex inputs: location 0 position (vec3), 1 colour (vec4), 2 uv0 (vec2),
// 3 uv1 (vec2).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/MaterialPropertyBlock.h"

namespace Platform::Render {

// Min keeps the smaller of the drawn and the stored value, per channel.
enum class BlendMode { Off, Alpha, Premultiplied, Additive, Multiply, Min };

struct ShaderProgram;

class Shader {
public:
  // The cached shader of that name, loaded and compiled on first use; null
  // when no such file exists (or the name is not a plain relative name).
  static std::shared_ptr<Shader> Find(std::string_view name);
  // A shader from text, not cached; Find uses it for the files it reads.
  static std::shared_ptr<Shader> FromSource(std::string name, std::string_view text);

  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& Name() const { return name_; }
  // False when a pass did not compile or link on this device; such a shader
  // draws nothing, ErrorLog says why.
  bool IsSupported() const { return supported_; }
  const std::string& ErrorLog() const { return errorLog_; }
  int PassCount() const { return static_cast<int>(passes_.size()); }
  const std::string& PassName(int pass) const { return passes_.at(pass).name; }
  const ShaderValue* Default(std::string_view uniform) const { return defaults_.Find(uniform); }
  // Textures default to white unless the shader asks for black.
  bool DefaultsToBlack(std::string_view texture) const {
    for (const auto& name : blackTextures_) {
      if (name == texture) return true;
    }
    return false;
  }

  // The program of a pass for a keyword set (sorted, unique); compiled on
  // first request; null when it does not compile or the pass does not exist.
  const ShaderProgram* Program(int pass, const std::vector<std::string>& keywords);

private:
  struct Pass {
    std::string name;
    BlendMode blend = BlendMode::Off;
    std::string source;
  };
  Shader(std::string name, std::string shared, std::vector<Pass> passes, MaterialPropertyBlock defaults);

  std::string name_;
  std::string shared_;
  std::vector<Pass> passes_;
  MaterialPropertyBlock defaults_;
  std::vector<std::string> blackTextures_;
  bool supported_ = true;
  std::string errorLog_;
  std::uint64_t generation_ = 0;
  // Keyword set (joined by spaces) to one program per pass.
  std::map<std::string, std::vector<std::unique_ptr<ShaderProgram>>> variants_;

  friend struct ShaderParser;
};

}  // namespace Platform::Render
