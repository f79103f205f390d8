// What the template page and the wizard's import page share: the storage
// permission conversation before the gallery, and picking a picture from
// it through the gallery picker. A pick that yields no picture shows
// "Unable to load selected image." and then fails the page its own way.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/Texture2D.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::Editor {

class GalleryPickingPage : public UIObject {
public:
  using Texture = std::shared_ptr<Platform::Render::Texture2D>;
  using TextureAction = std::function<void(Texture)>;

  static constexpr const char* kCharacterKey = "WorkshopKeeper";
  static constexpr const char* kGalleryAccessRequest = "Dialogue/GalleryAccessRequest";
  static constexpr const char* kPickTitle = "Select an image";
  static constexpr const char* kUnableToLoad = "Unable to load selected image.";
  static constexpr const char* kPickedName = "Gallery";

  // Granted runs the action; refused reports FAILED. Always lets the
  // system ask.
  void RequestStoragePermission(Action successAction, bool readPermissionOnly, bool shouldAsk);
  // Nothing without the read permission.
  void PickImage(TextureAction action, int maxSize, bool isReadable);
  static void GetImageFromGallery(TextureAction action, const std::string& description, int maxSize, bool isReadable);
  // The picture file as a texture no side of which exceeds maxSize (0: no
  // limit), or none when it cannot be read, is no PNG or JPEG, or declares
  // more pixels than the decoder takes (refused from its header).
  static Texture LoadPicture(const std::filesystem::path& path, int maxSize, bool isReadable);

protected:
  // The character's line first when the read permission is missing, then
  // the request; granted runs the action.
  void AskForGallery(Action granted);
  // After the player confirmed that nothing could be loaded.
  virtual void OnPickFailed() = 0;

private:
  bool IsCurrent() const { return UIObject::CurrentUIObject() == this; }
};

}  // namespace TambleEngine::GraphicalInterface::Editor
