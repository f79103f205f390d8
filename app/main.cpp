// The tamble program.
#include "foundation/Debug.h"

int main() {
  TambleEngine::Debug::Log("tamble starting");
  return 0;
}
