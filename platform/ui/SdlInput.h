// Feeds the window's mouse, wheel, touch, text and key events into Input.
// It watches SDL's event queue as events arrive, so it works beside the
// window's own event handling. Mouse events that SDL makes up from touches
// are skipped (touches simulate the mouse themselves); finger ids become
// small numbers from 0, the lowest free one for each new finger, as on a
// phone. Events pushed from other threads are ignored.
#pragma once

namespace Platform::UI {

class SdlInput {
public:
  // Idempotent; SDL's event subsystem must be running (the window starts it).
  static void Install();
  static void Uninstall();
  static bool IsInstalled();
};

}  // namespace Platform::UI
