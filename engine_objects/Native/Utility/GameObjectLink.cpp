/*
 * Holds the one out-of-line definition that anchors the class's type_info here.
 */
#include "engine_objects/Native/Utility/GameObjectLink.h"

namespace TambleEngine::DataType::Native::Utility {

GameObjectLink::~GameObjectLink() = default;

}  // namespace TambleEngine::DataType::Native::Utility
