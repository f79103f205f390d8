// The desktop's picture chooser: which files of the pictures folder it
// lists (only plain PNG and JPEG files directly in it), what it answers
// (only a listed path, or none on cancel), and where the folder is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "photo/pages/DesktopPicturePicker.h"
#include "photo/support/WizardFixture.h"

namespace {

using TambleEngine::GraphicalInterface::Editor::DesktopPicturePicker;
namespace fs = std::filesystem;

// Works on real files: the fixture's pictures folder is filled with good and unsuitable entries,
// and the static listing is compared with the names expected from it. A picker on the same folder
// is then opened three times, each PickImage followed by one Answer, and the replies collect in
// one list. The second test changes the process environment to follow the folder lookup through
// its fallbacks and puts the earlier values back.
class DesktopPicturePickerTest : public PhotoTest::WizardFixture {};

TEST_F(DesktopPicturePickerTest, OnlyPlainPicturesDirectlyInTheFolderAreListedAndAnswered) {
  const std::string b = WritePicture("b.png", 8, 8);
  const std::string a = WritePicture("A.JPG", 8, 8);
  WritePicture("c.jpeg", 8, 8);
  std::ofstream(pictures / "notes.txt") << "text";
  fs::create_directories(pictures / "album");
  // WritePicture puts the file directly in the folder, where it would be listed, so it is moved
  // down into the album.
  fs::rename(WritePicture("deep.png", 8, 8), pictures / "album/deep.png");
  fs::create_directories(pictures / "folder.png");
  const fs::path outside = pictures.parent_path() / (pictures.filename().string() + "-outside.png");
  fs::copy_file(b, outside, fs::copy_options::overwrite_existing);
  // The link's target is a valid picture, so only its being a link can keep it off the list.
  fs::create_symlink(outside, pictures / "link.png");

  const auto listed = DesktopPicturePicker::ListPictures(pictures);
  std::vector<std::string> names;
  for (const auto& path : listed) names.push_back(path.filename().string());
  // The order is checked too: b.png was written before A.JPG, yet comes second.
  EXPECT_EQ(names, (std::vector<std::string>{"A.JPG", "b.png", "c.jpeg"}));

  DesktopPicturePicker picker(pictures);
  std::vector<std::optional<std::string>> answers;
  auto note = [&answers](std::optional<std::string> path) { answers.push_back(std::move(path)); };
  picker.PickImage({}, note);
  ASSERT_NE(picker.Chooser(), nullptr);
  // The index counts from zero in the listed order, so 1 is b.png.
  picker.Answer(1);
  EXPECT_EQ(picker.Chooser(), nullptr);
  picker.PickImage({}, note);
  picker.Answer(std::nullopt);
  picker.PickImage({}, note);
  // An index past the three listed pictures is answered like a cancel, with no path.
  picker.Answer(99);
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{b, std::nullopt, std::nullopt}));
  fs::remove(outside);
}

TEST_F(DesktopPicturePickerTest, TheFolderIsTheGivenOneElseTheXdgPicturesFolderElseHomePictures) {
  const fs::path config = pictures / "config";
  fs::create_directories(config);
  const char* homeBefore = std::getenv("HOME");
  const char* configBefore = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because setenv may invalidate what getenv returned; afterwards the pointers
  // only tell whether a variable was set.
  const std::string home = homeBefore ? homeBefore : "";
  const std::string configText = configBefore ? configBefore : "";
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(DesktopPicturePicker::PicturesFolder(fs::path("/given")), fs::path("/given"));
  // This has to run before user-dirs.dirs is written, while the lookup still falls through to
  // HOME.
  EXPECT_EQ(DesktopPicturePicker::PicturesFolder(std::nullopt), fs::path("/home/player/Pictures"));
  std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                           << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(DesktopPicturePicker::PicturesFolder(std::nullopt), fs::path("/home/player/Bilder"));
  if (homeBefore) ::setenv("HOME", home.c_str(), 1);
  if (configBefore) {
    ::setenv("XDG_CONFIG_HOME", configText.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
