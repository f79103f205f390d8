/*
 * Builds the one overlap query object on first request; later calls return the same one.
 */
#include "engine_objects/Overlap.h"

#include <memory>

#include "engine_objects/Creator.h"

namespace TambleEngine::DataType {

Overlap& Overlap::Instance() {
  static const std::unique_ptr<Overlap> singleton = Creator::Overlap();
  return *singleton;
}

}  // namespace TambleEngine::DataType
