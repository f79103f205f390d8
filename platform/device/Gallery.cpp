/*
 * Saves pictures as files in album folders below a root, and keeps the run's one gallery, built on
 * first use. A save first turns the two names into a path, which is refused if a name is not plain
 * or the path resolves outside the root; only then are folders made and bytes written.
 */
#include "platform/device/Gallery.h"

#include <fstream>

#include "platform/engine/Application.h"

namespace Platform::Device {
namespace {

std::unique_ptr<Gallery>& Installed() {
  static std::unique_ptr<Gallery> gallery;
  return gallery;
}

bool PlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // A zero byte would cut the name short once it is passed on as a C string.
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

// True when path lies below root once links and dots are resolved.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  std::error_code error;
  // The weak form accepts a path whose last parts do not exist yet, as with a new picture.
  const auto realRoot = std::filesystem::weakly_canonical(root, error);
  if (error) return false;
  const auto realPath = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  const auto relative = realPath.lexically_relative(realRoot);
  // With root /d/Gallery, /d/Gallery/a/b.png gives a/b.png and passes; an album that is a link to
  // /d/x gives ../x/b.png and is refused.
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

Gallery& Gallery::Current() {
  auto& gallery = Installed();
  if (!gallery) gallery = std::make_unique<FolderGallery>();
  return *gallery;
}

void Gallery::Install(std::unique_ptr<Gallery> gallery) { Installed() = std::move(gallery); }

FolderGallery::FolderGallery(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path FolderGallery::Root() const {
  // Worked out on each call, so a default gallery follows the data folder.
  return root_.empty() ? Engine::Application::PersistentDataPath() / "Gallery" : root_;
}

std::optional<std::filesystem::path> FolderGallery::PathFor(const std::string& album,
                                                            const std::string& fileName) const {
  if (!PlainName(album) || !PlainName(fileName)) return std::nullopt;
  const std::filesystem::path root = Root();
  std::filesystem::path path = root / album / fileName;
  if (!Inside(root, path)) return std::nullopt;
  return path;
}

std::optional<std::string> FolderGallery::Save(std::span<const std::uint8_t> bytes, const std::string& album,
                                               const std::string& fileName) {
  const auto path = PathFor(album, fileName);
  if (!path) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(path->parent_path(), error);
  if (error) return std::nullopt;
  // Truncation replaces an existing picture of the same name.
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also catches a write that fails only then.
  out.close();
  if (!out) return std::nullopt;
  return path->string();
}

}  // namespace Platform::Device
