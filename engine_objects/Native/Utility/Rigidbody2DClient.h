// The physics client of a body: what the whole object touches, as its
// collider layers forward it.
#pragma once

#include "engine_objects/Native/Utility/Physics2DClient.h"

namespace TambleEngine::DataType::Native::Utility {

class Rigidbody2DClient final : public Physics2DClient {};

}  // namespace TambleEngine::DataType::Native::Utility
