// A live off-screen graphics context for the photo pipeline tests (one per
// test program), helpers that make textures and targets from pixel lists,
// read them back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Vector.h"

namespace PhotoPipelineTest {

using Platform::Render::Color;
using Platform::Render::Color32;

// Created on first use and then kept until the program ends. Being an inline function, it has one
// static shared by every source file that includes it, so suites in the same program get the same
// context.
inline Platform::Render::GraphicsContext& Context() {
  static std::unique_ptr<Platform::Render::GraphicsContext> context;
  if (!context) context = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
  return *context;
}

// Base for tests that draw. The helpers are static and hand back shared pointers that the fixture
// doesn't track, so a derived fixture that wants textures released early has to keep its own list.
class GraphicsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The calling thread is marked as the main one before the context is touched, and again for
    // each test, while Context() does its work only the first time.
    Platform::Engine::Application::MarkMainThread();
    Context();
  }
  // The active target is global state; clearing it keeps one test's target from being current in
  // the next. An overriding TearDown has to call this one too.
  void TearDown() override { Platform::Render::RenderTexture::SetActive(nullptr); }

  // A readable RGBA texture from colours, rows from the bottom; point
  // filtered so that every texel reads as itself.
  static std::shared_ptr<Platform::Render::Texture2D> MakeTexture(int width, int height,
                                                                  const std::vector<Color>& colors,
                                                                  const std::string& name = "Test") {
    auto texture = std::make_shared<Platform::Render::Texture2D>(width, height);
    std::vector<Color32> pixels;
    // The list is expected to hold width * height colours, row by row; the size isn't checked
    // here.
    pixels.reserve(colors.size());
    for (const Color& c : colors) pixels.push_back(Color32::FromColor(c));
    texture->SetPixels32(pixels);
    texture->SetName(name);
    texture->SetFilterMode(Platform::Render::FilterMode::Point);
    texture->Apply(false, false);
    return texture;
  }

  static std::shared_ptr<Platform::Render::Texture2D> MakeTexture(int width, int height, Color fill,
                                                                  const std::string& name = "Test") {
    // The width is widened before multiplying, so the product is computed as size_t and not as
    // int.
    return MakeTexture(width, height, std::vector<Color>(static_cast<std::size_t>(width) * height, fill), name);
  }

  // A point-filtered, mirror-wrapped target holding the colours.
  static std::shared_ptr<Platform::Render::RenderTexture> MakeTarget(int width, int height,
                                                                     const std::vector<Color>& colors,
                                                                     const std::string& name = "TestTarget") {
    // The target is filled by drawing, so the colours first go into a temporary texture.
    auto source = MakeTexture(width, height, colors);
    auto target = std::make_shared<Platform::Render::RenderTexture>(width, height, 0);
    target->SetName(name);
    target->SetFilterMode(Platform::Render::FilterMode::Point);
    target->SetWrapMode(Platform::Render::WrapMode::Mirror);
    Platform::Render::Graphics::Blit(source, target);
    // Leaves no target active, whatever was active before the call; ReadTarget, in contrast, puts
    // the previous one back.
    Platform::Render::RenderTexture::SetActive(nullptr);
    // Only after the blit, which reads from it.
    source->Destroy();
    return target;
  }

  static std::shared_ptr<Platform::Render::RenderTexture> MakeTarget(int width, int height, Color fill,
                                                                     const std::string& name = "TestTarget") {
    return MakeTarget(width, height, std::vector<Color>(static_cast<std::size_t>(width) * height, fill), name);
  }

  // Every texel of the target, rows from the bottom.
  static std::vector<Color32> ReadTarget(const std::shared_ptr<Platform::Render::RenderTexture>& target) {
    // ReadPixels is given only a rectangle and reads the active target, so this one is made active
    // for the read and the earlier one restored, letting a test read in the middle of its own
    // drawing.
    const auto previous = Platform::Render::RenderTexture::Active();
    Platform::Render::RenderTexture::SetActive(target);
    auto pixels = Platform::Render::Graphics::ReadPixels({0, 0, target->Width(), target->Height()});
    Platform::Render::RenderTexture::SetActive(previous);
    return pixels;
  }

  // The layer value is the red channel. Returned as int, it compares and prints as a number in
  // test failures.
  static int Layer(Color32 texel) { return texel.r; }
};

}  // namespace PhotoPipelineTest
