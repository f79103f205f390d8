/*
 * Builds the one ray query object on first request; later calls return the same one.
 */
#include "engine_objects/Ray.h"

#include "engine_objects/Creator.h"

namespace TambleEngine::DataType {

Ray& Ray::Instance() {
  static const std::unique_ptr<Ray> singleton = Creator::Ray();
  return *singleton;
}

}  // namespace TambleEngine::DataType
