// The camera source a run starts with: a picture that cannot be used is
// refused with one line naming it and the run goes on without a camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine_objects/Native/StoragePermission.h"
#include "foundation/support/LogCapture.h"
#include "photo/camera/PhotoDevices.h"
#include "photo/support/CameraFixture.h"

namespace {

using TambleEngine::Debug;
using TambleEngine::GraphicalInterface::Editor::PhotoDevices;

// Installs the devices from start options and looks at what the rest of the program then finds:
// the camera manager, the pictures folder and the installed storage permission. One case gives a
// camera file that does not decode, the other asks for no camera at all. Both clear the storage
// permission at the end, since Install leaves it set in static state.
class PhotoDevicesTest : public PhotoTest::CameraFixture {};

TEST_F(PhotoDevicesTest, AnUnreadableCameraPictureIsRefusedWithOneLineAndTheRunHasNoCamera) {
  // The process id keeps test processes running side by side from sharing one file.
  const auto path =
      std::filesystem::temp_directory_path() / ("tamble-bad-camera-" + std::to_string(::getpid()) + ".png");
  // The temporary stream closes at the end of the statement, so the text is on disk before Install
  // reads it.
  std::ofstream(path) << "not a picture";
  TestSupport::LogCapture log;
  PhotoDevices::Install({.camera = path.string(), .noCamera = false, .pictures = std::filesystem::path("/pictures")});
  std::filesystem::remove(path);
  EXPECT_EQ(
      log.Count("PhotoDevices: Refused camera picture " + path.string() + " (not a PNG or JPEG picture); no camera."),
      1u);
  EXPECT_FALSE(CameraManager::HasCamera());
  // A refused camera does not stop the rest of the installation.
  EXPECT_EQ(PhotoDevices::PicturesFolder(), std::optional(std::filesystem::path("/pictures")));
  EXPECT_TRUE(TambleEngine::DataType::Native::StoragePermission::Installed());
  TambleEngine::DataType::Native::StoragePermission::Install(nullptr);
}

TEST_F(PhotoDevicesTest, NoCameraMeansNoDevices) {
  PhotoDevices::Install({.camera = std::nullopt, .noCamera = true, .pictures = std::nullopt});
  EXPECT_FALSE(CameraManager::HasCamera());
  TambleEngine::DataType::Native::StoragePermission::Install(nullptr);
}

}  // namespace
