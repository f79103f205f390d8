// Esc is back at the window: it presses the shown dialog's cancel, else the
// page's Back, else the play test's pause, as a press on that button would,
// and only where a person could press it (shown, interactable, in front).
// A text field with the keys keeps Esc to restore its text.
#pragma once

namespace TambleEngine::GraphicalInterface {
class ButtonInterface;
}

namespace TambleApp::EscapeAsBack {

// The button Esc would press now, if any.
TambleEngine::GraphicalInterface::ButtonInterface* Target();

// After each frame at a window: on Esc, clicks Target().
void AfterFrame();

}  // namespace TambleApp::EscapeAsBack
