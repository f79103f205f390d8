/*
 * Caches materials by shader name and keywords, and edits per-renderer values through one shared
 * property block. LoadMaterial asks the container for an exact match and adds a new entry on a
 * miss, so repeated requests get the same material object. GetMaterials searches more loosely,
 * across all shaders, for entries that contain the given keywords. The container and the block are
 * function-local statics, created on first use; cached entries are not removed.
 */
#include "foundation/MaterialManager.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Utility::Native {

using Platform::Render::MaterialPropertyBlock;

namespace {
constexpr const char* kClassName =
    ::TambleEngine::Utility::TypeName<::TambleEngine::Utility::Native::MaterialManager>();
}  // namespace

MaterialManager::MaterialData::MaterialData(std::string initialShaderName, Keywords initialKeywords)
    : keywords(std::move(initialKeywords)), shaderName(std::move(initialShaderName)) {
  // Runs in the body, when keywords and shaderName are already set; the constructor parameters
  // have been moved from by then and must not be read. The material is built even if LoadShader
  // returned null after logging.
  material = std::make_shared<Platform::Render::Material>(LoadShader(this->shaderName));
  std::string name = this->shaderName;
  for (const std::string& keyword : this->keywords) {
    material->EnableKeyword(keyword);
    // The name follows the keyword order of the first request: shader "A" with X and Y gives
    // "A_X_Y".
    name += "_" + keyword;
  }
  material->SetName(std::move(name));
}

bool MaterialManager::MaterialData::HasKeyword(std::string_view findKeyword) const {
  return std::find(keywords.begin(), keywords.end(), findKeyword) != keywords.end();
}

bool MaterialManager::MaterialData::HasKeywords(const Keywords& findKeywords) const {
  return std::all_of(findKeywords.begin(), findKeywords.end(),
                     [this](const std::string& keyword) { return HasKeyword(keyword); });
}

MaterialManager::MaterialData* MaterialManager::MaterialContainer::FindMaterialData(const MaterialDataList& list,
                                                                                     const Keywords& keywords) {
  for (const auto& data : list) {
    // For lists that name no keyword twice, equal size plus containment means the same set in any
    // order: {X, Y} finds an entry made with {Y, X}, while {X} does not.
    if (data->GetKeywords().size() == keywords.size() && data->HasKeywords(keywords)) return data.get();
  }
  return nullptr;
}

MaterialManager::MaterialData* MaterialManager::MaterialContainer::FindMaterialData(const std::string& shaderName,
                                                                                     const Keywords& keywords) {
  const auto found = shaderIndex.find(shaderName);
  if (found == shaderIndex.end()) return nullptr;
  return FindMaterialData(materialDataDictionary[found->second].second, keywords);
}

std::vector<MaterialManager::MaterialData*> MaterialManager::MaterialContainer::FindMaterialDatas(
    const Keywords& keywords) {
  std::vector<MaterialData*> result;
  for (const auto& [shaderName, list] : materialDataDictionary) {
    // Containment without the size test: asking for {X} also returns an entry made with {X, Y},
    // and an empty list returns all entries.
    for (const auto& data : list) {
      if (data->HasKeywords(keywords)) result.push_back(data.get());
    }
  }
  return result;
}

MaterialManager::MaterialData& MaterialManager::MaterialContainer::Add(const std::string& shaderName,
                                                                       const Keywords& keywords) {
  // The current size is the slot the new pair is about to take: with two shaders stored, a third
  // gets index 2. Indices stay valid because the dictionary only grows at its end. Add does not
  // look for an equal entry; LoadMaterial does that first.
  auto [index, inserted] = shaderIndex.try_emplace(shaderName, materialDataDictionary.size());
  if (inserted) materialDataDictionary.emplace_back(shaderName, MaterialDataList{});
  MaterialDataList& list = materialDataDictionary[index->second].second;
  // Held by unique_ptr, so the entry keeps its address when either vector reallocates, and the
  // pointers and references handed out stay good.
  list.push_back(std::make_unique<MaterialData>(shaderName, keywords));
  return *list.back();
}

MaterialPropertyBlock& MaterialManager::propertyBlock() {
  static MaterialPropertyBlock block;
  return block;
}

MaterialManager::MaterialContainer& MaterialManager::materialContainer() {
  static MaterialContainer container;
  return container;
}

std::shared_ptr<Platform::Render::Material> MaterialManager::LoadMaterial(const std::string& shaderName,
                                                                          const Keywords& keywords) {
  MaterialContainer& container = materialContainer();
  MaterialData* data = container.FindMaterialData(shaderName, keywords);
  if (!data) data = &container.Add(shaderName, keywords);
  return data->Material();
}

std::vector<std::shared_ptr<Platform::Render::Material>> MaterialManager::GetMaterials(const Keywords& keywords) {
  std::vector<std::shared_ptr<Platform::Render::Material>> result;
  for (const MaterialData* data : materialContainer().FindMaterialDatas(keywords)) result.push_back(data->Material());
  return result;
}

void MaterialManager::SetPropertyBlock(Platform::Render::Renderer* renderer,
                                       const std::function<void(MaterialPropertyBlock&)>& action) {
  if (!renderer) return;
  MaterialPropertyBlock& block = propertyBlock();
  renderer->GetPropertyBlock(block);
  // The action works on the values just read from the renderer. It must not call SetPropertyBlock
  // or GetPropertyBlock of this class, as both would refill this same block before it is written
  // back.
  if (action) action(block);
  renderer->SetPropertyBlock(block);
}

MaterialPropertyBlock& MaterialManager::GetPropertyBlock(const Platform::Render::Renderer* renderer) {
  MaterialPropertyBlock& block = propertyBlock();
  if (renderer) {
    renderer->GetPropertyBlock(block);
  } else {
    block.Clear();
  }
  return block;
}

std::shared_ptr<Platform::Render::Shader> MaterialManager::LoadShader(const std::string& shaderName) {
  auto shader = Platform::Render::Shader::Find(shaderName);
  if (!shader) {
    Debug::LogError(std::string(kClassName) + ".LoadShader: Unable to find shader.");
  } else if (!shader->IsSupported()) {
    Debug::LogError(std::string(kClassName) + ".LoadShader: Shader (" + shaderName + ") not supported.");
  }
  return shader;
}

}  // namespace TambleEngine::Utility::Native
