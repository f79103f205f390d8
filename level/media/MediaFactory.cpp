/*
 * Keeps one replaceable maker per media kind and falls back to a StoredDataType under the kind's
 * class name.
 */
#include "level/media/MediaFactory.h"

#include <array>

#include "level/media/StoredDataType.h"

namespace TambleEngine::Play {
namespace {

// Indexed by the numeric value of Kind, so the order must follow the enum: Mesh is 2 and picks the
// third name.
constexpr std::array<std::string_view, 6> classNames = {
    "TambleEngine.DataType.Texture2D",     "TambleEngine.DataType.Geometry",
    "TambleEngine.DataType.Mesh",          "TambleEngine.DataType.AudioClip",
    "TambleEngine.DataType.AnimationClip", "TambleEngine.DataType.ParticleEffect",
};

std::array<MediaFactory::Maker, classNames.size()>& Makers() {
  // Built on first use, so a Register call made during static initialisation still finds the
  // array.
  static std::array<MediaFactory::Maker, classNames.size()> makers;
  return makers;
}

}  // namespace

std::unique_ptr<DataType::SuperDataType> MediaFactory::Make(Kind kind) {
  const auto slot = static_cast<std::size_t>(kind);
  if (const Maker& maker = Makers()[slot]) return maker();
  return std::make_unique<StoredDataType>(classNames[slot]);
}

void MediaFactory::Register(Kind kind, Maker maker) { Makers()[static_cast<std::size_t>(kind)] = std::move(maker); }

}  // namespace TambleEngine::Play
