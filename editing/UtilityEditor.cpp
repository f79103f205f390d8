/*
 * Turns a platform texture into a project's drawing resource, turns such a resource's colour
 * picture into a sprite, and sorts resource lists by name. The sorting rests on CompareFolded,
 * with the exact spelling as tie-break.
 */
#include "editing/UtilityEditor.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "editing/Project.h"
#include "editing/Tamble.h"
#include "engine_objects/Native/Texture2D.h"
#include "foundation/Debug.h"
#include "level/Resource.h"
#include "level/Tamble.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// Gives -1, 0 or 1. When one name begins with the other, the shorter comes first: "tree" before
// "Tree2".
int CompareFolded(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The cast matters because tolower is undefined for negative char values.
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

}  // namespace

Edit::Tamble* Utility::Editor::Texture2DToTamble(std::shared_ptr<Platform::Render::Texture2D> picture,
                                                Edit::Project& project) {
  if (!picture) {
    Debug::LogError("TambleEngine.GraphicalInterface.Utility.Editor.Texture2DToTamble: The picture is null.");
    return nullptr;
  }
  // Created only after the null check, so a missing picture adds no empty sheet to the project.
  auto& sheet = project.Create<Edit::Tamble>();
  auto texture = std::make_unique<DataType::Native::Texture2D>(ConvertTexture2D(std::move(picture)), false,
                                                               DataType::Texture2D::Encode::NONE,
                                                               DataType::Texture2D::FilterMode::BILINEAR);
  sheet.SetImage(std::move(texture), Play::Tamble::LayerList{}, nullptr);
  return &sheet;
}

std::shared_ptr<Platform::UI::Sprite> Utility::Editor::TambleToSprite(const Play::Tamble& resource) {
  const auto* picture = dynamic_cast<const DataType::Native::Texture2D*>(resource.GetColorTexture());
  if (!picture || !picture->GetTexture()) return nullptr;
  auto sprite = Platform::UI::Sprite::Create(resource.GetName(), picture->GetTexture());
  sprite->pivot = {0.5f, 0.5f};
  sprite->pixelsPerUnit = 100.0f;
  return sprite;
}

std::vector<Play::Resource*>& Utility::Editor::GetSortedResourceList(std::vector<Play::Resource*>& resources) {
  // Stable, so resources with identical names keep their relative order.
  std::stable_sort(resources.begin(), resources.end(), SortResourceByName);
  return resources;
}

bool Utility::Editor::SortResourceByName(const Play::Resource* a, const Play::Resource* b) {
  // Two missing entries compare false both ways, as a sort predicate must.
  if (!a || !b) return a != nullptr && b == nullptr;  // missing entries last
  const int folded = CompareFolded(a->GetName(), b->GetName());
  if (folded != 0) return folded < 0;
  // "Apple" and "apple" tie when folded; here 'A' (65) sorts before 'a' (97).
  return a->GetName() < b->GetName();
}

}  // namespace TambleEngine::GraphicalInterface
