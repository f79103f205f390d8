// What saving pictures needs of the permission utility of the photo pages:
// that layer installs its utility here at start-up. Until one is installed
// every permission counts as denied.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace TambleEngine::DataType::Native {

class StoragePermission {
public:
  enum class Request { Camera = 0, StorageRead = 1, StorageWrite = 2 };
  enum class Permission { Granted = 0, ShouldAsk = 1, Denied = 2 };

  virtual ~StoragePermission() = default;
  virtual Permission CheckPermission(Request request) = 0;
  // Calls back with whether the permission is granted, asking the player
  // when shouldAsk is set and it is not granted yet.
  virtual void RequesPermission(Request request, std::function<void(bool)> callback, bool shouldAsk) = 0;

  static void Install(std::shared_ptr<StoragePermission> permissions);
  // The installed utility, or none.
  static std::shared_ptr<StoragePermission> Installed();
  // "Granted", "ShouldAsk" or "Denied".
  static const char* Name(Permission permission);
};

}  // namespace TambleEngine::DataType::Native
