// Gamepads on Windows, for tests/windows/windows_test.sh to run under wine: a console
// program that plays the real game on SDL's dummy driver with the pads' keys on, as the
// shipped loop has them, and a virtual pad plugged in once the game is under way. One
// line per check; the exit status is the number that failed. Run it from a folder beside
// content/.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "clock.h"
#include "event_loop.h"
#include "game.h"
#include "pad_keys.h"
#include "player.h"
#include "units.h"

namespace {

// 16 ms a frame, at once: the checks are about the keys, not the pace.
class FrameClock : public Clock {
 public:
  Millis ticks() override { return now; }
  void delay(Millis) override {}
  Millis now = 0;
};

int failures = 0;

void check(bool passed, const std::string& what) {
  std::printf("%s %s\n", passed ? "ok  " : "FAIL", what.c_str());
  if (!passed) ++failures;
}

}  // namespace

int main(int, char**) {
  _putenv("SDL_VIDEODRIVER=dummy");
  // The dummy driver's window never has the keyboard focus, and without it SDL holds
  // back a pad's presses.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  bool running = true;
  {
    Game game{Game::WithoutLoop{}};
    FrameClock clock;
    EventLoop loop(game, clock);
    const PadKeys pad_keys;
    const auto frames = [&](int count) {
      for (int i = 0; i < count && running; ++i) {
        clock.now += Game::kFrameTime;
        running = loop.runFrame();
      }
    };
    frames(30);

    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                                SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    check(pad != nullptr, std::string("a virtual pad plugs in: ") + SDL_GetError());
    if (pad == nullptr) return 1;
    frames(1);
    check(SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad)) != nullptr,
          "the game takes it as a game controller");

    const GameUnit start_x = game.player->centerX();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    frames(62);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_RELEASED);
    frames(60);
    check(game.player->centerX() - start_x > tileToGame(1),
          "the d-pad walks the player more than a tile in a second");

    const GameUnit floor_y = game.player->centerY();
    GameUnit highest = floor_y;
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    for (int i = 0; i < 40; ++i) {
      frames(1);
      if (game.player->centerY() < highest) highest = game.player->centerY();
    }
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    frames(60);
    check(floor_y - highest > tileToGame(1), "the bottom button jumps");

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
    frames(1);
    check(game.player->starGun.projectileA || game.player->starGun.projectileB,
          "the left face button fires");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, SDL_RELEASED);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    frames(5);
    check(running, "Start alone does not quit");
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, SDL_PRESSED);
    frames(1);
    check(!running, "Back with Start quits after the frame");
    SDL_JoystickClose(pad);
  }
  std::printf("%d failed\n", failures);
  return failures;
}
