// The share-link service as far as the user record uses it: the name that
// shared links carry as their creator. The links themselves come with
// their own issue.
#pragma once

#include <string>

namespace TambleEngine::Network {

class SocialLinkManager {
public:
  static void SetUsername(const std::string& name) { Username() = name; }
  static std::string& Username() {
    static std::string username;
    return username;
  }
};

}  // namespace TambleEngine::Network
