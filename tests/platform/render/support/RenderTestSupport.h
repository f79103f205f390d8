// Shared fixtures of the renderer tests: one off-screen context per test
// program, reference-image comparison, and a shader folder with extra
// shaders. Header-only so that other test folders can use it too.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Image.h"
#include "platform/render/Screenshot.h"

namespace RenderTest {

inline constexpr int kScreenWidth = 64;
inline constexpr int kScreenHeight = 64;

inline std::unique_ptr<Platform::Render::GraphicsContext>& ContextHolder() {
  static std::unique_ptr<Platform::Render::GraphicsContext> context;
  return context;
}

// The program's off-screen context, made on first use at 64 x 64.
inline Platform::Render::GraphicsContext& Context() {
  auto& context = ContextHolder();
  if (!context) context = Platform::Render::GraphicsContext::CreateOffscreen(kScreenWidth, kScreenHeight);
  if (context->ScreenWidth() != kScreenWidth || context->ScreenHeight() != kScreenHeight) {
    context->SetScreenSize(kScreenWidth, kScreenHeight);
  }
  return *context;
}

// Ends the program's context (for tests that make their own).
inline void ReleaseContext() { ContextHolder().reset(); }

inline std::filesystem::path SourceDir() { return TAMBLE_SOURCE_DIR; }

struct Difference {
  int differingPixels = 0;  // pixels with a channel off by more than the tolerance
  double meanChannelError = 0;
};

inline Difference Compare(const Platform::Render::Image& a, const Platform::Render::Image& b, int tolerance) {
  Difference result;
  double total = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const auto& p = a.pixels[i];
    const auto& q = b.pixels[i];
    const int channels[4] = {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)};
    int worst = 0;
    for (int c : channels) {
      total += c;
      worst = std::max(worst, c);
    }
    if (worst > tolerance) ++result.differingPixels;
  }
  result.meanChannelError = a.pixels.empty() ? 0 : total / (a.pixels.size() * 4.0);
  return result;
}

// Compares with <folder>/<name>.png (tests/platform/render/reference unless
// given): a few pixels may differ by more than 24 per channel (edge
// rasterisation differs between drivers), and the mean error must stay
// small. With TAMBLE_UPDATE_REFERENCES=1, or when the reference is missing,
// the image is written there and the test fails, to be inspected and
// committed.
inline void ExpectMatchesReference(const Platform::Render::Image& image, const std::string& name,
                                   const std::filesystem::path& folder = SourceDir() / "tests/platform/render/reference") {
  const auto path = folder / (name + ".png");
  const char* update = std::getenv("TAMBLE_UPDATE_REFERENCES");
  if ((update && std::string(update) == "1") || !std::filesystem::exists(path)) {
    ASSERT_TRUE(Platform::Render::ImageCodec::SavePng(path, image));
    FAIL() << "reference written to " << path << "; inspect it and run again";
  }
  const auto reference = Platform::Render::ImageCodec::LoadPng(path);
  ASSERT_TRUE(reference.has_value()) << path;
  ASSERT_EQ(reference->width, image.width);
  ASSERT_EQ(reference->height, image.height);
  const Difference difference = Compare(image, *reference, 24);
  const auto actualPath = std::filesystem::temp_directory_path() / ("tamble-" + name + "-actual.png");
  if (difference.differingPixels > image.width * image.height / 200 || difference.meanChannelError > 1.5) {
    Platform::Render::ImageCodec::SavePng(actualPath, image);
  }
  EXPECT_LE(difference.differingPixels, image.width * image.height / 200) << "actual frame: " << actualPath;
  EXPECT_LE(difference.meanChannelError, 1.5) << "actual frame: " << actualPath;
}

// Points the shipped-assets folder at a copy of the real shaders plus the
// given extra shader files (name without ".glsl" to text); restores the
// real folder when it goes out of scope.
class ExtraShaders {
public:
  explicit ExtraShaders(const std::vector<std::pair<std::string, std::string>>& shaders) {
    previous_ = Platform::Engine::Application::StreamingAssetsPath();
    root_ = std::filesystem::temp_directory_path() /
            ("tamble-shaders-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(root_);
    std::filesystem::copy(SourceDir() / "assets/shaders", root_ / "shaders", std::filesystem::copy_options::recursive);
    for (const auto& [name, text] : shaders) {
      const auto file = root_ / "shaders" / (name + ".glsl");
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << text;
    }
    Platform::Engine::Application::SetStreamingAssetsPath(root_);
  }
  ~ExtraShaders() {
    Platform::Engine::Application::SetStreamingAssetsPath(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ExtraShaders(const ExtraShaders&) = delete;
  ExtraShaders& operator=(const ExtraShaders&) = delete;

private:
  static int& counter() {
    static int value = 0;
    return value;
  }
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

inline const char* kBrokenShader = R"(// does not compile
#ifdef VERTEX
void main() { gl_Position = undefined_thing; }
#endif
#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
#endif
)";

}  // namespace RenderTest
