// Fixtures of the media tests: the program's graphics context, a folder of
// shipped assets of the test's own, and small pictures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine_objects/Native/AssetCatalogue.h"
#include "platform/engine/Application.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/support/RenderTestSupport.h"

namespace MediaTest {

// Points the streaming-assets folder at a copy of the shaders plus the
// given files (relative path to bytes) and rescans the asset catalogue;
// restores both when it ends.
class ShippedAssets {
public:
  explicit ShippedAssets(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files = {}) {
    // Read before the path is replaced below, since the destructor needs the old value.
    previous_ = Platform::Engine::Application::StreamingAssetsPath();
    // The process id separates test programs running side by side, and the counter separates
    // instances within one: the second in process 4242 gets tamble-assets-4242-1.
    root_ = std::filesystem::temp_directory_path() /
            ("tamble-assets-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
    std::filesystem::create_directories(root_);
    std::filesystem::copy(RenderTest::SourceDir() / "assets/shaders", root_ / "shaders",
                          std::filesystem::copy_options::recursive);
    for (const auto& [name, bytes] : files) {
      const auto file = root_ / name;
      // A name may contain subfolders, and opening an ofstream does not create them.
      std::filesystem::create_directories(file.parent_path());
      // The temporary stream closes at the end of this statement, so the bytes are written out
      // before the rescan.
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    }
    Platform::Engine::Application::SetStreamingAssetsPath(root_);
    TambleEngine::DataType::Native::AssetCatalogue::Rescan();
  }
  ~ShippedAssets() {
    // The old path and catalogue return before the folder is deleted. The error_code overload
    // keeps a failed removal from throwing, which would end the program inside a destructor.
    Platform::Engine::Application::SetStreamingAssetsPath(previous_);
    TambleEngine::DataType::Native::AssetCatalogue::Rescan();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would delete the folder while the other instance still relied on it.
  ShippedAssets(const ShippedAssets&) = delete;
  ShippedAssets& operator=(const ShippedAssets&) = delete;

  const std::filesystem::path& Root() const { return root_; }

private:
  static int& Counter() {
    static int value = 0;
    return value;
  }
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

using Platform::Render::Color32;

// width x height pixels, every one different: red by column, green by row.
inline std::vector<Color32> Gradient(int width, int height, std::uint8_t alpha = 255) {
  // x runs fastest, so pixel (x, y) sits at y * width + x.
  std::vector<Color32> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A width of 3 gives reds 0, 127 and 255. The max avoids dividing by zero when there is a
      // single column, whose red is then 0.
      pixels.push_back({static_cast<std::uint8_t>(x * 255 / std::max(width - 1, 1)),
                        static_cast<std::uint8_t>(y * 255 / std::max(height - 1, 1)), 90, alpha});
    }
  }
  return pixels;
}

inline std::shared_ptr<Platform::Render::Texture2D> Uploaded(int width, int height,
                                                             const std::vector<Color32>& pixels,
                                                             bool readable = true) {
  auto texture = std::make_shared<Platform::Render::Texture2D>(width, height);
  texture->SetPixels32(pixels);
  // Point filtering returns exact pixel colours instead of blends of neighbours.
  texture->SetFilterMode(Platform::Render::FilterMode::Point);
  // The flag is inverted: Apply receives true when the texture need not stay readable.
  texture->Apply(false, !readable);
  return texture;
}

inline std::vector<std::uint8_t> Png(int width, int height, const std::vector<Color32>& pixels) {
  return Platform::Render::ImageCodec::EncodePng({width, height, pixels});
}

// Stream-buffer iterators keep whitespace bytes. A file that cannot be opened gives an empty
// vector, not an error.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace MediaTest
