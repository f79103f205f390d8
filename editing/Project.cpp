#include "editing/Project.h"

#include <algorithm>

#include "level/LevelFormatError.h"

namespace TambleEngine::Edit {
namespace {

constexpr std::string_view projectClassName = "TambleEngine.Edit.Project";

bool LeftOut(const Play::Resource& resource, SerializeAttribute::Flag flag, bool used) {
  using Flag = SerializeAttribute::Flag;
  using TAG = Play::TagItem::TAG;
  if (SerializeAttribute::Contains(flag, Flag::OnlyUsed) && !used) return true;
  if (SerializeAttribute::Contains(flag, Flag::NoStandardAssets) &&
      resource.GetName().find("Standard_") != std::string::npos) {
    return true;
  }
  return SerializeAttribute::Contains(flag, Flag::NoDeveloperAssets) && resource.GetTag() != TAG::ALL &&
         Play::TagItem::Contains(resource.GetTag(), TAG::DevExclusive);
}

// Puts every resource's serialize field back, also when writing fails.
class WriteAllAgain {
public:
  explicit WriteAllAgain(std::vector<Play::Resource*> initialResources) : resources(std::move(initialResources)) {}
  ~WriteAllAgain() {
    for (Play::Resource* resource : resources) resource->SetSerialize(true);
  }
  WriteAllAgain(const WriteAllAgain&) = delete;
  WriteAllAgain& operator=(const WriteAllAgain&) = delete;

private:
  std::vector<Play::Resource*> resources;
};

}  // namespace

Project::Project(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag, bool initializeResources)
    : Play::Project(true) {
  RegisterResourceTypes();
  SetClassName(projectClassName);
  LoadDocument(json, bytes, flag, initializeResources);
  CountProject();
}

Project::Project(bool initializeSystems) : Play::Project(initializeSystems) {
  RegisterResourceTypes();
  SetClassName(projectClassName);
  CountProject();
}

std::unique_ptr<Project> Project::TryLoad(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag,
                                          bool initializeResources, std::string& error) {
  try {
    return std::make_unique<Project>(json, bytes, flag, initializeResources);
  } catch (const Play::LevelFormatError& refused) {
    error = refused.what();
    return nullptr;
  }
}

std::vector<Play::Resource*> Project::GetUsedResources() const {
  std::vector<Play::Resource*> used;
  for (Play::Resource* resource : GetAllResources()) {
    if (resource->IsDummy() || !resource->ReferencedByInstance()) continue;
    used.push_back(resource);
    for (Play::Resource* dependency : GetDependenciesRecursive(*resource)) used.push_back(dependency);
  }
  // Table order, each once.
  std::vector<Play::Resource*> ordered;
  for (Play::Resource* resource : GetAllResources()) {
    if (std::find(used.begin(), used.end(), resource) != used.end()) ordered.push_back(resource);
  }
  return ordered;
}

Json Project::Serialize(BinaryCollection& collection, Flag flag) {
  const std::vector<Play::Resource*> used = GetUsedResources();
  const std::vector<Play::Resource*> all = GetAllResources();
  WriteAllAgain restore(all);
  for (Play::Resource* resource : all) {
    const bool isUsed = std::find(used.begin(), used.end(), resource) != used.end();
    if (LeftOut(*resource, flag, isUsed)) resource->SetSerialize(false);
  }
  Json document = Play::Project::Serialize(collection, flag);
  Json names = Json::array();
  for (Play::Resource* resource : used) names.push_back(resource->GetName());
  document["usedResources"] = std::move(names);
  return document;
}

void Project::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::Project::Deserialize(token, collection, flag);
}

}  // namespace TambleEngine::Edit
