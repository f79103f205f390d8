// The desktop gallery: albums are folders below its root, and names that
// could reach outside it are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/Gallery.h"
#include "platform/engine/Application.h"

using Platform::Device::FolderGallery;

namespace {

TEST(GalleryTest, SavesIntoTheAlbumFolder) {
  // Each test has its own folder below the data path, so files left by one do not affect the
  // other.
  const auto root = Platform::Engine::Application::PersistentDataPath() / "GalleryTest";
  FolderGallery gallery(root);
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  const auto where = gallery.Save(bytes, "Album", "a.jpg");
  ASSERT_TRUE(where);
  EXPECT_EQ(std::filesystem::path(*where), root / "Album" / "a.jpg");
  EXPECT_EQ(std::filesystem::file_size(*where), 3u);
  // A gallery made without a root falls back to the "Gallery" folder.
  EXPECT_EQ(FolderGallery().Root(), Platform::Engine::Application::PersistentDataPath() / "Gallery");
}

TEST(GalleryTest, NamesThatLeaveTheFolderAreRefused) {
  const auto root = Platform::Engine::Application::PersistentDataPath() / "GalleryRefusals";
  FolderGallery gallery(root);
  // Parent steps, both kinds of slash, empty names and a drive prefix are tried, on the album side
  // and on the file side.
  const std::pair<std::string, std::string> cases[] = {
      {"..", "a.jpg"}, {"Album", ".."}, {"a/b", "c.jpg"}, {"Album", "../c.jpg"}, {"", "c.jpg"},
      {"Album", ""},   {"a\\b", "c"},  {"C:", "c.jpg"},
  };
  for (const auto& [album, file] : cases) {
    SCOPED_TRACE(album + " | " + file);
    EXPECT_FALSE(gallery.PathFor(album, file));
    EXPECT_FALSE(gallery.Save(std::vector<std::uint8_t>{1}, album, file));
  }
  // A link inside the gallery that points outside it is not followed.
  std::filesystem::create_directories(root);
  // A link left by an earlier run must go first, because create_symlink throws when the name is
  // taken.
  std::filesystem::remove(root / "Linked");
  std::filesystem::create_symlink(std::filesystem::temp_directory_path(), root / "Linked");
  // "Linked" is a harmless name in itself, so the refusal has to come from looking at where the
  // folder really leads.
  EXPECT_FALSE(gallery.PathFor("Linked", "c.jpg"));
}

}  // namespace
