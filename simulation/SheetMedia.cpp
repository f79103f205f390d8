/*
 * Gives MediaFactory a maker for each of three kinds of media, and can replace those makers with
 * empty ones.
 */
#include "simulation/SheetMedia.h"

#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Mesh.h"
#include "engine_objects/Texture2D.h"
#include "level/media/MediaFactory.h"

namespace TambleEngine::Play::Simulation {

void SheetMedia::Register() {
  using Kind = MediaFactory::Kind;
  using Item = std::unique_ptr<DataType::SuperDataType>;
  // The conversion to Item makes each lambda return the base class pointer, whatever it creates.
  MediaFactory::Register(Kind::Texture2D, [] { return Item(DataType::Creator::Texture2D("")); });
  MediaFactory::Register(Kind::Geometry, [] { return Item(DataType::Creator::Geometry()); });
  MediaFactory::Register(Kind::Mesh, [] { return Item(DataType::Creator::Mesh()); });
}

void SheetMedia::Unregister() {
  // Keep this list in step with Register, or a kind missing here keeps its maker.
  for (const auto kind : {MediaFactory::Kind::Texture2D, MediaFactory::Kind::Geometry, MediaFactory::Kind::Mesh}) {
    MediaFactory::Register(kind, {});
  }
}

}  // namespace TambleEngine::Play::Simulation
