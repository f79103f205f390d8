// Readable, dotted names of C++ types for log messages
// ("TambleEngine.Utility.DynamicContainer<int>").
#pragma once

#include <string>
#include <typeinfo>

namespace TambleEngine::Utility {

std::string DottedTypeName(const std::type_info& type);

}  // namespace TambleEngine::Utility
