/*
 * Holds the one installed set of level card services and hands out a do-nothing default while
 * there is none.
 */
#include "widgets/LevelCardServices.h"

namespace TambleEngine::GraphicalInterface {
namespace {

std::unique_ptr<LevelCardServices>& Installed() {
  static std::unique_ptr<LevelCardServices> installed;
  return installed;
}

}  // namespace

LevelCardServices& LevelCardServices::Current() {
  static LevelCardServices fallback;
  return Installed() ? *Installed() : fallback;
}

// Destroys the previous set, so a reference obtained from Current must not be kept across this
// call.
void LevelCardServices::Install(std::unique_ptr<LevelCardServices> services) { Installed() = std::move(services); }

}  // namespace TambleEngine::GraphicalInterface
