/*
 * Keeps the installed permission utility in one function-local static and names permission values.
 * Installing replaces the former utility, but a caller that got it from Installed shares ownership
 * and keeps it alive. A value outside the enum is named "Denied".
 */
#include "engine_objects/Native/StoragePermission.h"

namespace TambleEngine::DataType::Native {
namespace {

std::shared_ptr<StoragePermission>& Slot() {
  static std::shared_ptr<StoragePermission> permissions;
  return permissions;
}

}  // namespace

void StoragePermission::Install(std::shared_ptr<StoragePermission> permissions) { Slot() = std::move(permissions); }

std::shared_ptr<StoragePermission> StoragePermission::Installed() { return Slot(); }

const char* StoragePermission::Name(Permission permission) {
  switch (permission) {
    case Permission::Granted: return "Granted";
    case Permission::ShouldAsk: return "ShouldAsk";
    case Permission::Denied: return "Denied";
  }
  return "Denied";
}

}  // namespace TambleEngine::DataType::Native
