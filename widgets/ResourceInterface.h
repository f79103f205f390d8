// The card of a resource on the shelves: a button with a value badge that
// shows only for values above 0, the value in the shortest form that reads
// back as the same float (2.5 shows "2.5"). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ResourceInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ResourceInterface>();

  std::string ClassName() const override { return className; }

  Platform::UI::RectTransform* assetValueHolder = nullptr;
  Platform::UI::Label* assetValueText = nullptr;
  // What the picture well shows while the resource has no picture.
  Platform::Engine::SceneObject* placeholderIcon = nullptr;

  // The AssetValue property (write only).
  void SetAssetValue(float value);

  // Shows the resource's picture in the well, or the placeholder without
  // one (a pooled card may still hold the picture of its last resource).
  void ShowPicture(std::shared_ptr<Platform::Render::Texture> texture);

  static std::string FormatValue(float value);
};

}  // namespace TambleEngine::GraphicalInterface
