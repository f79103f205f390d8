/*
 * Demangles a type's runtime name and turns each "::" into a dot, so A::B<C::D> becomes A.B<C.D>;
 * when demangling fails, the raw name is used.
 */
#include "foundation/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace TambleEngine::Utility {

std::string DottedTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence the free.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  const std::string name = status == 0 && demangled ? demangled.get() : type.name();
  std::string dotted;
  dotted.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

}  // namespace TambleEngine::Utility
