/*
 * Stores shader values by name in a flat list, which Set keeps to one entry per name, and reads
 * them back through Find and Read without converting between kinds.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include <algorithm>

namespace Platform::Render {

// Replaces the value in place, even with one of another kind. A new name may move the list's
// storage, so a pointer from Find must not be kept across a Set.
void MaterialPropertyBlock::Set(std::string_view name, ShaderValue value) {
  for (auto& entry : entries_) {
    if (entry.first == name) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::string(name), std::move(value));
}

const ShaderValue* MaterialPropertyBlock::Find(std::string_view name) const {
  for (const auto& entry : entries_) {
    if (entry.first == name) return &entry.second;
  }
  return nullptr;
}

void MaterialPropertyBlock::Remove(std::string_view name) {
  std::erase_if(entries_, [&](const auto& entry) { return entry.first == name; });
}

namespace {
// A float read as a Vector4 gives zeros, and a missing matrix comes back all zero, not as the
// identity.
template <typename T>
T Read(const ShaderValue* value) {
  if (value) {
    if (const T* typed = std::get_if<T>(value)) return *typed;
  }
  return T{};
}
}  // namespace

float MaterialPropertyBlock::GetFloat(std::string_view name) const { return Read<float>(Find(name)); }
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const { return Read<Vector4>(Find(name)); }
Color MaterialPropertyBlock::GetColor(std::string_view name) const {
  const Vector4 v = GetVector(name);
  return {v.x, v.y, v.z, v.w};
}
Matrix4x4 MaterialPropertyBlock::GetMatrix(std::string_view name) const { return Read<Matrix4x4>(Find(name)); }
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
  return Read<std::shared_ptr<Texture>>(Find(name));
}
std::vector<float> MaterialPropertyBlock::GetFloatArray(std::string_view name) const {
  return Read<std::vector<float>>(Find(name));
}

}  // namespace Platform::Render
