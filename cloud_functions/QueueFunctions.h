// "SendToQueue_JS" {"queue", "body", "attributes"}: a like, play or win
// sent through a function, for clouds whose queues cannot tell who sent a
// message (SQS takes any text as its attributes). The message goes to one
// of the game's two queues with its "cognitoid" set to the caller, so the
// queue consumers take the sender from the authenticated call.
#pragma once

#include "cloud_functions/FunctionRegistry.h"

namespace CloudFunctions::QueueFunctions {

inline constexpr const char* functionName = "SendToQueue_JS";
// The longest message body taken: likes, plays and wins are a few fields.
inline constexpr std::size_t maxBodyBytes = 4096;

void Register(FunctionRegistry& registry, const std::string& likeLevelQueue = "KQ_LikeLevelQueue",
              const std::string& playAndWinQueue = "KQ_PlayAndWinLevel");

}  // namespace CloudFunctions::QueueFunctions
