// The desktop's gallery picker: a chooser over the pictures folder (the
// one given with --pictures, else the XDG pictures folder, else
// ~/Pictures) showing each PNG and JPEG file directly in it with its
// thumbnail. Only those files can be answered; cancelling answers no path.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/device/GalleryPicker.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Editor {

class DesktopPicturePicker final : public Platform::Device::GalleryPicker {
public:
  static constexpr const char* objectName = "PictureChooser";
  static constexpr const char* title = "Select an image";
  // Listed at most, in name order.
  static constexpr std::size_t maxPictures = 48;
  static constexpr int thumbnailSize = 160;
  // Above the pages, below the dialogs.
  static constexpr int sortOrder = 40;

  explicit DesktopPicturePicker(std::optional<std::filesystem::path> initialFolder = std::nullopt)
      : folder(std::move(initialFolder)) {}
  ~DesktopPicturePicker() override;

  void PickImage(const Request& request, Callback callback) override;

  // The given folder, else the XDG pictures folder, else ~/Pictures.
  static std::filesystem::path PicturesFolder(const std::optional<std::filesystem::path>& given);
  // The regular PNG and JPEG files directly in the folder (no links, no
  // sub-folders), by name.
  static std::vector<std::filesystem::path> ListPictures(const std::filesystem::path& folder);

  // The chooser on show, or none.
  Platform::Engine::SceneObject* Chooser() const { return chooser.Get(); }
  // The player's answer: a listed picture by its place, or none.
  void Answer(std::optional<std::size_t> index);

private:
  void Build(const std::vector<std::filesystem::path>& pictures);
  void Close();

  std::optional<std::filesystem::path> folder;
  Platform::Engine::Handle<Platform::Engine::SceneObject> chooser;
  std::vector<std::filesystem::path> listed;
  Callback pending;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
