// Named shader values: the properties of a material, and the per-renderer
// overrides drawn on top of a shared material. Names are the uniform names
// of the shaders ("_Color", "_MainTex", "_ScaleOffset", ...).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/render/Matrix4x4.h"
#include "platform/render/Vector.h"

namespace Platform::Render {

class Texture;

// Colours are kept as vectors (r, g, b, a), as the shaders see them.
using ShaderValue = std::variant<float, Vector4, Matrix4x4, std::shared_ptr<Texture>, std::vector<float>,
                                 std::vector<Vector4>>;

class MaterialPropertyBlock {
public:
  void SetFloat(std::string_view name, float value) { Set(name, value); }
  void SetInt(std::string_view name, int value) { Set(name, static_cast<float>(value)); }
  void SetVector(std::string_view name, Vector4 value) { Set(name, value); }
  void SetColor(std::string_view name, Color value) { Set(name, value.ToVector4()); }
  void SetMatrix(std::string_view name, const Matrix4x4& value) { Set(name, value); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { Set(name, std::move(value)); }
  void SetFloatArray(std::string_view name, std::vector<float> values) { Set(name, std::move(values)); }
  void SetVectorArray(std::string_view name, std::vector<Vector4> values) { Set(name, std::move(values)); }

  // Missing entries (or entries of another kind) read as zero / none.
  float GetFloat(std::string_view name) const;
  Vector4 GetVector(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  Matrix4x4 GetMatrix(std::string_view name) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  std::vector<float> GetFloatArray(std::string_view name) const;

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  const ShaderValue* Find(std::string_view name) const;
  void Remove(std::string_view name);
  void Clear() { entries_.clear(); }
  bool IsEmpty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }

private:
  void Set(std::string_view name, ShaderValue value);

  // A handful of entries per block: a flat list beats a map, and copying a
  // block into a renderer reuses its storage.
  std::vector<std::pair<std::string, ShaderValue>> entries_;
};

}  // namespace Platform::Render
