// A two-state button animated by the clips "PressedOn" and "PressedOff" of
// the animation on its object; clicks during a clip are ignored.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class OnOffBtn : public Platform::Engine::Component {
public:
  static constexpr const char* pressedOn = "PressedOn";
  static constexpr const char* pressedOff = "PressedOff";

  // What the button needs of the animation component on its object.
  class Clips {
  public:
    virtual ~Clips() = default;
    virtual bool IsPlaying() const = 0;
    virtual void Play(const std::string& clipName) = 0;
  };

  Clips* animation = nullptr;
  bool IsOn = false;

  // Bound to a button's click.
  void OnButtonClick();

protected:
  void Start() override { IsOn = false; }
};
