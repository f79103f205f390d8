/*
 * Translates SDL events into InputEvent values and hands them to Input::Queue. While installed,
 * OnEvent runs as a watch callback: it picks the event kind, and small helpers convert positions,
 * fingers, keys and buttons before the result is queued. Positions leave here in screen pixels
 * with the origin at the bottom left, whereas SDL counts from the top. The installed flag and the
 * table of fingers now down live in one shared state, which Install and Uninstall also use.
 */
#include "platform/ui/SdlInput.h"

#include "platform/engine/Application.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"

#include <SDL.h>

#include <map>

namespace Platform::UI {
namespace {

struct WatchState {
  bool installed = false;
  std::map<SDL_FingerID, int> fingers;  // SDL's finger to ours
};

// A function-local static, so the state is built on first use and does not depend on the start-up
// order of other globals.
WatchState& Watch() {
  static WatchState state;
  return state;
}

// Window coordinates (top-left origin, window units) to screen pixels.
Vector2 ToScreen(Uint32 windowId, int x, int y) {
  // An unknown window leaves the scale at 1 and falls back on Screen::Height().
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  float scaleX = 1.0f, scaleY = 1.0f;
  int height = Screen::Height();
  if (window) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // Guards the divisions below against a zero-sized window. On a high-density display an 800x600
    // window may have a 1600x1200 drawable: the scale is 2, and y = 100 becomes 1200 - 200 = 1000.
    if (w > 0 && h > 0 && pw > 0 && ph > 0) {
      scaleX = static_cast<float>(pw) / w;
      scaleY = static_cast<float>(ph) / h;
      height = ph;
    }
  }
  return {x * scaleX, height - y * scaleY};
}

// Looks up our number for an SDL finger. With create set, an unknown finger gets the lowest free
// number; otherwise the answer is -2, which cannot clash with a real number as those start at 0.
int FingerFor(SDL_FingerID finger, bool create) {
  auto& fingers = Watch().fingers;
  if (const auto found = fingers.find(finger); found != fingers.end()) return found->second;
  if (!create) return -2;
  int id = 0;
  bool taken = true;
  // The map is ordered by SDL's id, not by ours, so the scan restarts after each clash. With 0 and
  // 2 in use, 0 clashes, 1 matches nothing, and the new finger becomes 1.
  while (taken) {
    taken = false;
    for (const auto& [sdl, ours] : fingers) {
      if (ours == id) {
        taken = true;
        ++id;
        break;
      }
    }
  }
  fingers[finger] = id;
  return id;
}

// Keys outside this list give Key::None, which OnEvent drops.
Key KeyFor(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_SPACE: return Key::Space;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    default: return Key::None;
  }
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2. Other
// buttons give -1 and queue no press or release.
int MouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void QueueMove(Vector2 position) {
  InputEvent event;
  event.type = InputEvent::Type::MouseMove;
  event.position = position;
  Input::Queue(std::move(event));
}

void QueueFinger(const SDL_TouchFingerEvent& finger, InputEvent::Type type) {
  // Only a touch down may add a finger; a move or an up has to find one already in the table.
  const bool begins = type == InputEvent::Type::TouchDown;
  const int id = FingerFor(finger.fingerId, begins);
  if (id < 0) return;  // a finger that went down before we watched
  InputEvent event;
  event.type = type;
  event.fingerId = id;
  // SDL gives touch positions as fractions of the window from its top left, so y = 0.25 on a
  // screen 1000 high becomes 750.
  event.position = {finger.x * Screen::Width(), (1.0f - finger.y) * Screen::Height()};
  Input::Queue(std::move(event));
  // Erased only after the up event has taken its number, which is then free for the next finger.
  if (type == InputEvent::Type::TouchUp) Watch().fingers.erase(finger.fingerId);
}

int OnEvent(void* /*userdata*/, SDL_Event* e) {
  // Input is main-thread state; an event pushed from another thread is not input.
  if (!Engine::Application::IsMainThread()) return 1;
  switch (e->type) {
    case SDL_MOUSEMOTION:
      if (e->motion.which != SDL_TOUCH_MOUSEID) QueueMove(ToScreen(e->motion.windowID, e->motion.x, e->motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e->button.which == SDL_TOUCH_MOUSEID) break;
      // The button event below carries no position, so a move goes first to put the pointer where
      // the click happened.
      QueueMove(ToScreen(e->button.windowID, e->button.x, e->button.y));
      InputEvent event;
      event.type = e->type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
      event.button = MouseButton(e->button.button);
      if (event.button >= 0) Input::Queue(std::move(event));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e->wheel.which == SDL_TOUCH_MOUSEID) break;
      // With flipped ("natural") scrolling SDL reports the opposite sign; multiplying by -1 undoes
      // that.
      const float flip = e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvent event;
      event.type = InputEvent::Type::Scroll;
      event.scroll = {e->wheel.preciseX * flip, e->wheel.preciseY * flip};
      Input::Queue(std::move(event));
      break;
    }
    case SDL_FINGERDOWN: QueueFinger(e->tfinger, InputEvent::Type::TouchDown); break;
    case SDL_FINGERMOTION: QueueFinger(e->tfinger, InputEvent::Type::TouchMove); break;
    case SDL_FINGERUP: QueueFinger(e->tfinger, InputEvent::Type::TouchUp); break;
    case SDL_TEXTINPUT: {
      InputEvent event;
      event.type = InputEvent::Type::Text;
      event.text = e->text.text;
      Input::Queue(std::move(event));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyFor(e->key.keysym.sym);
      if (key == Key::None) break;
      InputEvent event;
      event.type = e->type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      event.key = key;
      Input::Queue(std::move(event));
      break;
    }
    default: break;
  }
  // SDL ignores what an event watch returns, so this does not filter the event.
  return 1;
}

}  // namespace

void SdlInput::Install() {
  // SDL would register the same callback a second time, and each event would then be queued twice.
  if (Watch().installed) return;
  SDL_AddEventWatch(OnEvent, nullptr);
  Watch().installed = true;
}

void SdlInput::Uninstall() {
  if (!Watch().installed) return;
  SDL_DelEventWatch(OnEvent, nullptr);
  Watch().installed = false;
  // Lifts are not seen while uninstalled, so kept entries would hold their numbers. A finger still
  // down after a reinstall is ignored until it touches again.
  Watch().fingers.clear();
}

bool SdlInput::IsInstalled() { return Watch().installed; }

}  // namespace Platform::UI
