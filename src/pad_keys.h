#pragma once

#include <memory>

// Gamepads and the fullscreen keys, beside the game: the loop still hears nothing but
// keys. While one lives, SDL's game controllers are open and SDL's event filter is its:
//
// - Each pad's d-pad and left stick are the arrows (the stick presses past half way and
//   lets go under a third, so it does not chatter at the edge), the bottom face button
//   is Z, the left and right face buttons are X, and Back with Start is Escape. These go
//   into SDL's queue as key events as SDL pumps, so the loop drains them with the
//   keyboard's. Pads plugged in while it lives are taken at once; one unplugged lets go
//   of all it held.
// - A key held by several (the keyboard, pads) goes down when the first takes it and up
//   when the last lets go. Keyboard play alone passes through untouched.
// - F11 and Alt+Enter switch the key's window between itself and desktop fullscreen,
//   where the picture takes the largest whole multiple of its logical size.
//
// SDL reads the player's own mappings from SDL_GAMECONTROLLERCONFIG and
// SDL_GAMECONTROLLERCONFIG_FILE as it starts the controllers. Build it once SDL's video
// has started; SDL_Quit takes all of it down, so it may outlive SDL. In the browser the
// page does all this itself, and this does nothing.
class PadKeys {
 public:
  PadKeys();
  ~PadKeys();
  PadKeys(const PadKeys&) = delete;
  PadKeys& operator=(const PadKeys&) = delete;

  struct State;

 private:
  std::unique_ptr<State> state;
};
