/*
 * Keeps one service object in a function-local static made on first use; it is never null, because
 * Install ignores a null pointer, so Current can dereference it unchecked.
 */
#include "foundation/OnlineServices.h"

#include "foundation/LocalOnlineServices.h"

namespace TambleEngine {
namespace {

std::unique_ptr<OnlineServices>& Installed() {
  static std::unique_ptr<OnlineServices> services = std::make_unique<LocalOnlineServices>();
  return services;
}

}  // namespace

OnlineServices& OnlineServices::Current() { return *Installed(); }

void OnlineServices::Install(std::unique_ptr<OnlineServices> services) {
  if (services) Installed() = std::move(services);
}

}  // namespace TambleEngine
