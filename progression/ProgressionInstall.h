// Puts progression and economy into the shell's slots: the item catalog's
// start-up runs in the start-up sequence before the login.
#pragma once

namespace TambleEngine::Progression {

void Install();

}  // namespace TambleEngine::Progression
