#include "foundation/Asynchronous.h"

namespace TambleEngine::Utility {

void Asynchronous::ThrowTimeout() {
  try {
    throw TimeoutException();
  } catch (...) {
    std::throw_with_nested(std::runtime_error("SafeStartTask"));
  }
}

}  // namespace TambleEngine::Utility
