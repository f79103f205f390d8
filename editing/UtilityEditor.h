// The editor's conversions between pictures, drawing resources and what
// the UI shows.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Sprite.h"
#include "shell/utility/Utility.h"

namespace Platform::Render {
class Texture2D;
}

namespace TambleEngine::Play {
class Resource;
class Tamble;
}  // namespace TambleEngine::Play

namespace TambleEngine::Edit {
class Project;
class Tamble;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface {

class Utility::Editor {
public:
  // A new drawing resource of the project whose picture is the texture (in
  // RGBA32, converted when it is not), with an empty layer list, no mask
  // and the sheet's default settings. The sheet takes the texture over.
  // None, logged, without a texture.
  static Edit::Tamble* Texture2DToTamble(std::shared_ptr<Platform::Render::Texture2D> picture,
                                         Edit::Project& project);
  // A sprite of the whole colour picture of the resource, held at its
  // centre, 100 pixels per unit; none when the resource has no picture.
  static std::shared_ptr<Platform::UI::Sprite> TambleToSprite(const Play::Tamble& resource);
  // Sorts the list by resource name, in place, and returns it.
  static std::vector<Play::Resource*>& GetSortedResourceList(std::vector<Play::Resource*>& resources);
  // Name order for lists players read: letter case only breaks ties, so
  // "apple" and "Apple" stand together before "banana".
  static bool SortResourceByName(const Play::Resource* a, const Play::Resource* b);
};

}  // namespace TambleEngine::GraphicalInterface
