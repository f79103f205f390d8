// Saving pictures: names reduced to a safe set, the desktop gallery folder,
// and the permission asked before a device gallery is used.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_objects/Native/StoragePermission.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/support/LogCapture.h"
#include "platform/device/Gallery.h"
#include "platform/device/JpegCodec.h"
#include "platform/engine/Application.h"
#include "support/MediaSupport.h"

using namespace TambleEngine;
using TextureUtility = DataType::Native::Texture2D::Utility;
using DataType::Native::StoragePermission;

namespace {

// Plays a device gallery that requires permission. It writes to the caller's vector because
// Install takes ownership of the gallery, leaving the test no other way to read the saves. That
// vector must outlive any save made through it.
class PhoneGallery : public Platform::Device::Gallery {
public:
  explicit PhoneGallery(std::vector<std::string>& initialSaved) : saved(initialSaved) {}
  bool NeedsPermission() const override { return true; }
  std::optional<std::string> Save(std::span<const std::uint8_t>, const std::string& album,
                                  const std::string& fileName) override {
    saved.push_back(album + "/" + fileName);
    // The returned location is what SaveToDisk puts in its log message.
    return saved.back();
  }
  std::vector<std::string>& saved;
};

// Answers each request at once, inside the call, so the outcome of SaveToDisk is settled when it
// returns and the test needs no waiting.
class Permissions : public StoragePermission {
public:
  explicit Permissions(bool initialGrant) : grant(initialGrant) {}
  Permission CheckPermission(Request) override { return grant ? Permission::Granted : Permission::Denied; }
  void RequesPermission(Request request, std::function<void(bool)> callback, bool shouldAsk) override {
    asked.push_back({request, shouldAsk});
    callback(grant);
  }
  bool grant;
  std::vector<std::pair<Request, bool>> asked;
};

class SaveToDiskTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The render context comes first because the next line uploads a texture.
    RenderTest::Context();
    texture = MediaTest::Uploaded(4, 4, MediaTest::Gradient(4, 4), false);
  }
  // Both installations outlast a single test, so they are removed here to keep a phone gallery or
  // a grant from reaching the next one.
  void TearDown() override {
    Platform::Device::Gallery::Install(nullptr);
    StoragePermission::Install(nullptr);
  }

  std::shared_ptr<Platform::Render::Texture2D> texture;
};

TEST_F(SaveToDiskTest, NamesAreReducedToASafeSet) {
  // The space and the colon are each replaced by their own underscore, with no merging, hence the
  // double one.
  EXPECT_EQ(TextureUtility::SafeSavedName("Level 1: Forest"), "Level_1__Forest");
  // The leading dots are dropped and each slash becomes an underscore, so no path separator
  // survives. Dots further inside may stay.
  EXPECT_EQ(TextureUtility::SafeSavedName("../../etc/passwd"), "_.._etc_passwd");
  // Nothing is left once the leading dots are gone, so a fixed name takes over and the file name
  // is never empty.
  EXPECT_EQ(TextureUtility::SafeSavedName(".."), "Untitled");
  // The literal is read as a C string and ends at the zero character, so the c after it never
  // arrives.
  EXPECT_EQ(TextureUtility::SafeSavedName("a\\b\0c"), "a_b");
  EXPECT_EQ(TextureUtility::SafeSavedName(std::string(300, 'x')).size(), TextureUtility::kMaxSavedNameLength);
}

// On the desktop the picture goes into the album folder of the data
// folder's gallery, whatever the names asked for.
TEST_F(SaveToDiskTest, DesktopSavesInsideTheGalleryFolder) {
  TestSupport::LogCapture log;
  // Neither a gallery nor a permission utility is installed here, and the save still goes through.
  // Album and file name are reduced separately, so neither can climb out of the gallery folder.
  TextureUtility::SaveToDisk(texture, "../../evil:name", "../Album");
  const auto expected =
      Platform::Engine::Application::PersistentDataPath() / "Gallery" / "_Album" / "_.._evil_name.jpg";
  // Stops the test here if the file is absent, since the next step reads it.
  ASSERT_TRUE(std::filesystem::exists(expected));
  const auto bytes = MediaTest::ReadFile(expected);
  EXPECT_TRUE(Platform::Device::JpegCodec::IsJpeg(bytes.data(), bytes.size()));
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.Texture2D.Utility.SaveToDisk: Image saved to disk (" +
                               expected.string() + ").",
                           Debug::LogType::Log));
}

TEST_F(SaveToDiskTest, DeviceGalleryNeedsTheStoragePermission) {
  struct Case {
    const char* name;
    std::optional<bool> grant;  // none: no permission utility installed
    std::vector<std::string> saved;
    std::string message;
  };
  const Case cases[] = {
      {"granted", true, {"Tamble/Shot_1.jpg"}, "Image saved to gallery (Tamble/Shot_1.jpg)."},
      {"denied", false, {}, "Unable to save to disk. Permission: Denied"},
      {"no utility", std::nullopt, {}, "Unable to save to disk. Permission: Denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> saved;
    Platform::Device::Gallery::Install(std::make_unique<PhoneGallery>(saved));
    // The test keeps its own share of the pointer so that it can read the recorded requests after
    // the save.
    auto permissions = c.grant ? std::make_shared<Permissions>(*c.grant) : nullptr;
    // In the case without a utility this installs null, which also removes the one left by the
    // previous case. A missing utility then counts as a denial.
    StoragePermission::Install(permissions);
    TestSupport::LogCapture log;
    TextureUtility::SaveToDisk(texture, "Shot 1", "Tamble");
    EXPECT_EQ(saved, c.saved);
    // A refusal is reported at the same plain Log level as a success.
    EXPECT_TRUE(log.Contains(std::string(TextureUtility::kClassName) + ".SaveToDisk: " + c.message, Debug::LogType::Log));
    if (permissions) {
      // Exactly one request is made, for writing and with asking allowed, whether or not
      // permission was already granted.
      EXPECT_EQ(permissions->asked,
                (std::vector<std::pair<StoragePermission::Request, bool>>{{StoragePermission::Request::StorageWrite, true}}));
    }
  }
}

}  // namespace
