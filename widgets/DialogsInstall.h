// Puts the dialogs in place: registers the shipped dialog and content-screen
// templates and answers the shell's confirm questions with real dialogs.
// Call once at start-up, on the main thread.
#pragma once

namespace TambleEngine::GraphicalInterface::Dialogs {

void Install();

}  // namespace TambleEngine::GraphicalInterface::Dialogs
