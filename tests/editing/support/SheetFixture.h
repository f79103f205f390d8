// A live graphics context, engine-backed sheet media (textures, geometry,
// meshes as a running game makes them) and an edit project, for the tests
// that run the photo pipeline through a drawing resource.
#pragma once

#include <gtest/gtest.h>

#include "editing/Project.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Mesh.h"
#include "engine_objects/support/Fakes.h"
#include "level/media/MediaFactory.h"
#include "photogeo/support/PipelineFixture.h"

namespace EditingTest {

class SheetFixture : public ::testing::Test {
protected:
  using Kind = TambleEngine::Play::MediaFactory::Kind;
  using Item = std::unique_ptr<TambleEngine::DataType::SuperDataType>;

  void SetUp() override {
    PhotoPipelineTest::Context();
    using namespace TambleEngine;
    Play::MediaFactory::Register(Kind::Texture2D, [] { return Item(DataType::Creator::Texture2D("")); });
    Play::MediaFactory::Register(Kind::Geometry, [] { return Item(DataType::Creator::Geometry()); });
    Play::MediaFactory::Register(Kind::Mesh, [] { return Item(DataType::Creator::Mesh()); });
  }
  void TearDown() override {
    project.Destroy();
    Platform::Render::RenderTexture::SetActive(nullptr);
    for (Kind kind : {Kind::Texture2D, Kind::Geometry, Kind::Mesh}) {
      TambleEngine::Play::MediaFactory::Register(kind, {});
    }
  }

  TestSupport::FakeFactories factories;
  TambleEngine::Edit::Project project{false};
};

}  // namespace EditingTest
