// A shader with a keyword set and property values. Renderers share
// materials; what differs per renderer goes into its property block, whose
// values win over the material's when drawn.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/MaterialPropertyBlock.h"

namespace Platform::Render {

class Shader;
struct ShaderProgram;

class Material {
public:
  // A material without a shader (one that was not found) draws nothing.
  explicit Material(std::shared_ptr<Shader> shader);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  int PassCount() const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // Sorted, each once.
  const std::vector<std::string>& Keywords() const { return keywords_; }

  void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
  void SetInt(std::string_view name, int value) { properties_.SetInt(name, value); }
  void SetVector(std::string_view name, Vector4 value) { properties_.SetVector(name, value); }
  void SetColor(std::string_view name, Color value) { properties_.SetColor(name, value); }
  void SetMatrix(std::string_view name, const Matrix4x4& value) { properties_.SetMatrix(name, value); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    properties_.SetTexture(name, std::move(value));
  }
  void SetFloatArray(std::string_view name, std::vector<float> values) {
    properties_.SetFloatArray(name, std::move(values));
  }
  void SetVectorArray(std::string_view name, std::vector<Vector4> values) {
    properties_.SetVectorArray(name, std::move(values));
  }
  float GetFloat(std::string_view name) const { return properties_.GetFloat(name); }
  Vector4 GetVector(std::string_view name) const { return properties_.GetVector(name); }
  Color GetColor(std::string_view name) const { return properties_.GetColor(name); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const { return properties_.GetTexture(name); }
  bool HasProperty(std::string_view name) const { return properties_.Has(name); }

  // "_MainTex" and its tiling "_MainTex_ST" (scale x, y, offset x, y).
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
  std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetTextureScale(std::string_view texture, Vector2 scale);
  void SetTextureOffset(std::string_view texture, Vector2 offset);
  Vector2 GetTextureScale(std::string_view texture) const;
  Vector2 GetTextureOffset(std::string_view texture) const;

  const MaterialPropertyBlock& Properties() const { return properties_; }

  // Binds the program of a pass with this material's values, overridden by
  // the block's; null (and nothing bound) when the pass cannot draw.
  // Used by the drawing calls.
  const ShaderProgram* SetPass(int pass, const MaterialPropertyBlock* block) const;

private:
  Vector4 TilingOf(std::string_view texture) const;

  std::shared_ptr<Shader> shader_;
  std::string name_;
  std::vector<std::string> keywords_;
  MaterialPropertyBlock properties_;
};

}  // namespace Platform::Render
