// "UpdateUserValues_JS" {"attributes": {name: typed value}}: a client's
// write of its own harmless attributes ("progress", "avatarID") made
// through a function, for clouds whose access rules cannot look at values
// (IAM can name the attributes a client writes, not that an avatar is
// owned or a flag earned). The write is judged by the same rules as a
// direct write to the embedded cloud: the client access rules, then every
// write check of the users' table; a refusal changes nothing.
#pragma once

#include "cloud_functions/FunctionRegistry.h"

namespace CloudFunctions::UserValueFunctions {

inline constexpr const char* functionName = "UpdateUserValues_JS";

// `registry` holds the write checks and outlives the function it gets.
void Register(FunctionRegistry& registry);

}  // namespace CloudFunctions::UserValueFunctions
