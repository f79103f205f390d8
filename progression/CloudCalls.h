// A cloud function call for progression's reports: buffered until the
// player's identity is known, answered on the main thread. Without a cloud
// the failure runs.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "foundation/ISerializable.h"

namespace TambleEngine::Progression {

void CallCloudFunction(const std::string& name, const Json& payload, std::function<void(const Json&)> onReply,
                       std::function<void(const std::exception&)> onFailure);

}  // namespace TambleEngine::Progression
