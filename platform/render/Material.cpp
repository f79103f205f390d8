/*
 * Holds a shader's keywords and property values and turns them into GL state for drawing. SetPass
 * gets the program for the pass and keywords, sets its blending, then walks the program's uniforms
 * and hands the value found for each to Upload, which sends it by the slot's kind. A missing
 * value, or one of the wrong kind, is replaced by a fallback for the kinds handled here. Keywords
 * stay sorted, which their lookups depend on.
 */
#include "platform/render/Material.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/render/internal/ShaderProgram.h"

namespace Platform::Render {
namespace {

void ApplyBlend(BlendMode mode) {
  if (mode == BlendMode::Off) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  glBlendEquation(mode == BlendMode::Min ? GL_MIN : GL_FUNC_ADD);
  switch (mode) {
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where GL_SRC_ALPHA would give 0.5.
    case BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
    case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE); break;
    case BlendMode::Min: glBlendFunc(GL_ONE, GL_ONE); break;
    case BlendMode::Off: break;
  }
}

void UploadTexture(const UniformSlot& slot, const ShaderValue* value, const Shader& shader) {
  const Texture* texture = nullptr;
  if (value) {
    if (const auto* held = std::get_if<std::shared_ptr<Texture>>(value); held && *held && (*held)->NativeHandle()) {
      texture = held->get();
    }
  }
  // Keeps the default texture alive until it is bound, as the raw pointer does not own it.
  std::shared_ptr<Texture2D> fallback;
  if (!texture) {
    fallback = shader.DefaultsToBlack(slot.name) ? Texture2D::Black() : Texture2D::White();
    texture = fallback.get();
  }
  glActiveTexture(GL_TEXTURE0 + slot.textureUnit);
  glBindTexture(GL_TEXTURE_2D, texture->NativeHandle());
}

// A lone float lands in x, which is where the GL_FLOAT and GL_INT cases of Upload read it.
Vector4 AsVector(const ShaderValue* value, std::string_view name) {
  if (value) {
    if (const auto* v = std::get_if<Vector4>(value)) return *v;
    if (const auto* f = std::get_if<float>(value)) return {*f, 0, 0, 0};
  }
  // Tilings default to no scaling and no offset.
  if (name.ends_with("_ST")) return {1, 1, 0, 0};
  return {};
}

// Fills the whole declared length, so no element keeps a value from an earlier draw: for a size of
// 4, two values are padded with two zeros and six are cut to the first four.
void UploadArray(const UniformSlot& slot, const ShaderValue* value) {
  if (slot.type == GL_FLOAT) {
    std::vector<float> data(slot.size, 0.0f);
    if (const auto* values = value ? std::get_if<std::vector<float>>(value) : nullptr) {
      std::copy_n(values->begin(), std::min<std::size_t>(values->size(), data.size()), data.begin());
    }
    glUniform1fv(slot.location, slot.size, data.data());
  } else if (slot.type == GL_FLOAT_VEC4) {
    std::vector<Vector4> data(slot.size);
    if (const auto* values = value ? std::get_if<std::vector<Vector4>>(value) : nullptr) {
      std::copy_n(values->begin(), std::min<std::size_t>(values->size(), data.size()), data.begin());
    }
    glUniform4fv(slot.location, slot.size, &data[0].x);
  }
}

void Upload(const UniformSlot& slot, const ShaderValue* value, const Shader& shader) {
  if (slot.textureUnit >= 0) {
    UploadTexture(slot, value, shader);
    return;
  }
  if (slot.size > 1) {
    UploadArray(slot, value);
    return;
  }
  const Vector4 v = AsVector(value, slot.name);
  switch (slot.type) {
    case GL_FLOAT: glUniform1f(slot.location, v.x); break;
    case GL_FLOAT_VEC2: glUniform2f(slot.location, v.x, v.y); break;
    case GL_FLOAT_VEC3: glUniform3f(slot.location, v.x, v.y, v.z); break;
    case GL_FLOAT_VEC4: glUniform4f(slot.location, v.x, v.y, v.z, v.w); break;
    // SetInt stores a float, so integers are certain to survive exactly only up to 2^24 in
    // magnitude.
    case GL_INT: glUniform1i(slot.location, static_cast<GLint>(v.x)); break;
    case GL_FLOAT_MAT4: {
      const auto* m = value ? std::get_if<Matrix4x4>(value) : nullptr;
      const Matrix4x4 matrix = m ? *m : Matrix4x4::Identity();
      glUniformMatrix4fv(slot.location, 1, GL_FALSE, matrix.Data());
      break;
    }
    default: break;
  }
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
  if (shader_) name_ = shader_->Name();
}

int Material::PassCount() const { return shader_ ? shader_->PassCount() : 0; }

// lower_bound gives the keyword's place or, if it is absent, where it must go to keep the order,
// so a repeated call adds nothing.
void Material::EnableKeyword(std::string_view keyword) {
  const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (at == keywords_.end() || *at != keyword) keywords_.insert(at, std::string(keyword));
}

void Material::DisableKeyword(std::string_view keyword) {
  const auto at = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (at != keywords_.end() && *at == keyword) keywords_.erase(at);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

// Has is asked first because GetVector reads a missing entry as zeros, which would be a scale of
// zero. The setters change one half and keep the other: scale (2, 3), then offset (0.5, 0), store
// {2, 3, 0.5, 0}.
Vector4 Material::TilingOf(std::string_view texture) const {
  const std::string name = std::string(texture) + "_ST";
  return properties_.Has(name) ? properties_.GetVector(name) : Vector4{1, 1, 0, 0};
}

void Material::SetTextureScale(std::string_view texture, Vector2 scale) {
  const Vector4 st = TilingOf(texture);
  properties_.SetVector(std::string(texture) + "_ST", {scale.x, scale.y, st.z, st.w});
}

void Material::SetTextureOffset(std::string_view texture, Vector2 offset) {
  const Vector4 st = TilingOf(texture);
  properties_.SetVector(std::string(texture) + "_ST", {st.x, st.y, offset.x, offset.y});
}

Vector2 Material::GetTextureScale(std::string_view texture) const {
  const Vector4 st = TilingOf(texture);
  return {st.x, st.y};
}

Vector2 Material::GetTextureOffset(std::string_view texture) const {
  const Vector4 st = TilingOf(texture);
  return {st.z, st.w};
}

const ShaderProgram* Material::SetPass(int pass, const MaterialPropertyBlock* block) const {
  if (!shader_) return nullptr;
  const ShaderProgram* program = shader_->Program(pass, keywords_);
  if (!program) return nullptr;
  glUseProgram(program->program);
  ApplyBlend(program->blend);
  // Uniforms keep their values in the program between draws, so a slot without a value here still
  // goes to Upload; otherwise an earlier material's value could show.
  for (const UniformSlot& slot : program->uniforms) {
    // The first entry found wins whatever its kind. A null texture in the block hides the
    // material's texture, and the white or black default is drawn.
    const ShaderValue* value = block ? block->Find(slot.name) : nullptr;
    if (!value) value = properties_.Find(slot.name);
    if (!value) value = shader_->Default(slot.name);
    Upload(slot, value, *shader_);
  }
  return program;
}

}  // namespace Platform::Render
