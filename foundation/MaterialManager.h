// The shared materials of the run: one material per shader and keyword set,
// so that renderers drawing alike share it; what differs per renderer goes
// into its property block through one reused block. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Render {
class Material;
class MaterialPropertyBlock;
class Renderer;
class Shader;
}  // namespace Platform::Render

namespace TambleEngine::Utility::Native {

class MaterialManager {
public:
  using Keywords = std::vector<std::string>;

  // One cached material; set only on construction and kept for the run.
  class MaterialData {
  public:
    MaterialData(std::string shaderName, Keywords keywords);

    const std::shared_ptr<Platform::Render::Material>& Material() const { return material; }
    const Keywords& GetKeywords() const { return keywords; }
    const std::string& ShaderName() const { return shaderName; }

    // True when every asked keyword is among this entry's (so for none).
    bool HasKeywords(const Keywords& findKeywords) const;
    bool HasKeyword(std::string_view findKeyword) const;

  private:
    std::shared_ptr<Platform::Render::Material> material;
    Keywords keywords;
    std::string shaderName;
  };

  // Shader name (exact) to the entries made for it, in creation order; the
  // shaders keep the order of their first request.
  class MaterialContainer {
  public:
    using MaterialDataList = std::vector<std::unique_ptr<MaterialData>>;

    MaterialData* FindMaterialData(const std::string& shaderName, const Keywords& keywords);
    // The first entry with the same keyword set: as many keywords, each
    // asked one among them.
    static MaterialData* FindMaterialData(const MaterialDataList& list, const Keywords& keywords);
    std::vector<MaterialData*> FindMaterialDatas(const Keywords& keywords);
    MaterialData& Add(const std::string& shaderName, const Keywords& keywords);

  private:
    std::vector<std::pair<std::string, MaterialDataList>> materialDataDictionary;
    std::unordered_map<std::string, std::size_t> shaderIndex;
  };

  static std::shared_ptr<Platform::Render::Material> LoadMaterial(const std::string& shaderName,
                                                                  const Keywords& keywords);
  // Every cached material whose keywords include all given ones.
  static std::vector<std::shared_ptr<Platform::Render::Material>> GetMaterials(const Keywords& keywords);

  // The action edits the renderer's values in the shared block, which is
  // written back; it must not keep the block. No renderer: nothing happens.
  static void SetPropertyBlock(Platform::Render::Renderer* renderer,
                               const std::function<void(Platform::Render::MaterialPropertyBlock&)>& action);
  // The renderer's values (cleared without renderer) in the shared block,
  // valid until its next use.
  static Platform::Render::MaterialPropertyBlock& GetPropertyBlock(const Platform::Render::Renderer* renderer);

  // The shader by name, with the errors logged when missing or unsupported.
  static std::shared_ptr<Platform::Render::Shader> LoadShader(const std::string& shaderName);

private:
  static Platform::Render::MaterialPropertyBlock& propertyBlock();
  static MaterialContainer& materialContainer();
};

}  // namespace TambleEngine::Utility::Native
