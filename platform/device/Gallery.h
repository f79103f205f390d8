// The picture gallery that saved pictures go to. On a phone it is the
// device's photo library (saving needs the player's storage permission);
// on the desktop it is a folder of albums under the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Platform::Device {

class Gallery {
public:
  virtual ~Gallery() = default;

  // True for a device photo library, which needs the storage permission.
  virtual bool NeedsPermission() const = 0;
  // Saves the bytes as a picture named fileName in the album (made when
  // missing). Both names must be single plain names. Gives where the
  // picture went (for the log), or none when it could not be saved.
  virtual std::optional<std::string> Save(std::span<const std::uint8_t> bytes, const std::string& album,
                                          const std::string& fileName) = 0;

  // The gallery of this run: a FolderGallery under the data folder unless
  // another was installed.
  static Gallery& Current();
  // Installs a gallery; none restores the folder gallery.
  static void Install(std::unique_ptr<Gallery> gallery);
};

// Albums are folders below a root folder, pictures files in them.
class FolderGallery : public Gallery {
public:
  // An empty root means the data folder's "Gallery" folder at the time of saving.
  explicit FolderGallery(std::filesystem::path root = {});

  bool NeedsPermission() const override { return false; }
  std::optional<std::string> Save(std::span<const std::uint8_t> bytes, const std::string& album,
                                  const std::string& fileName) override;

  std::filesystem::path Root() const;
  // Root / album / fileName, or none unless both are one plain name each
  // (not empty, no separator, not "." or "..") and the result lies inside
  // the root.
  std::optional<std::filesystem::path> PathFor(const std::string& album, const std::string& fileName) const;

private:
  std::filesystem::path root_;
};

}  // namespace Platform::Device
