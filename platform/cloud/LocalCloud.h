// The embedded local stand-in of the cloud: object storage as files under
// <cloud folder>/<key>, and the player's identity. The services
// themselves are served by the provider under local/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Cloud {

class LocalCloud {
public:
  // The cloud folder: the one set, else $TAMBLE_CLOUD_DIR, else "cloud" in
  // the persistent data folder.
  static std::filesystem::path StorageRoot();
  // Sets the cloud folder (--cloud-dir); none goes back to the default order.
  static void SetStorageRoot(std::optional<std::filesystem::path> root);

  // A key is a relative path of non-empty parts joined by "/"; "." and ".."
  // parts, backslashes and control characters are refused, so a key can
  // never name a file outside the storage folder.
  static bool IsValidKey(std::string_view key);

  // Stores the bytes under the key (replacing the object whole, never
  // leaving half of it). Returns the object's URL, or none with the reason.
  static std::optional<std::string> PutObject(std::string_view key, std::string_view bytes,
                                              std::string* error = nullptr);
  static std::optional<std::string> GetObject(std::string_view key);
  static std::filesystem::path ObjectPath(std::string_view key);

  // The player's identity id in the embedded cloud ("<region>:" + a random
  // UUID): the one whose token the data folder's "/id.cache" holds, made on
  // first use, so it stays the same across runs. Empty when the cloud
  // cannot be reached.
  static std::string GuestIdentityId();
};

}  // namespace Platform::Cloud
