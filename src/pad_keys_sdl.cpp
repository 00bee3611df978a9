#include "pad_keys.h"

#include <SDL.h>

#include <map>
#include <vector>

namespace {

// The game's keys, each a bit in a set of keys.
enum GameKey { kLeft, kRight, kUp, kDown, kJump, kFire, kQuit, kGameKeyCount };
constexpr SDL_Scancode kGameKeys[kGameKeyCount] = {
    SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,
    SDL_SCANCODE_Z,    SDL_SCANCODE_X,     SDL_SCANCODE_ESCAPE};

using Keys = unsigned;

constexpr Keys bit(int key) { return 1u << key; }

// The stick presses an arrow past half way and lets go of it under a third.
constexpr int kStickPress = SDL_JOYSTICK_AXIS_MAX / 2;
constexpr int kStickLetGo = SDL_JOYSTICK_AXIS_MAX / 3;

int gameKeyOf(SDL_Scancode scancode) {
  for (int key = 0; key < kGameKeyCount; ++key)
    if (kGameKeys[key] == scancode) return key;
  return -1;
}

// -1, 0 or 1 along one axis of the stick, given where it pointed before.
int stickDirection(int before, int value) {
  if (value > kStickPress) return 1;
  if (value < -kStickPress) return -1;
  if (before > 0 && value >= kStickLetGo) return 1;
  if (before < 0 && value <= -kStickLetGo) return -1;
  return 0;
}

struct Pad {
  SDL_GameController* controller;
  Uint32 buttons = 0;  // a bit per SDL_GameControllerButton held
  int stickX = 0;
  int stickY = 0;
  Keys held = 0;

  bool down(SDL_GameControllerButton button) const { return (buttons >> button & 1u) != 0; }

  Keys wanted() const {
    Keys keys = 0;
    if (down(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || stickX < 0) keys |= bit(kLeft);
    if (down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || stickX > 0) keys |= bit(kRight);
    if (down(SDL_CONTROLLER_BUTTON_DPAD_UP) || stickY < 0) keys |= bit(kUp);
    if (down(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || stickY > 0) keys |= bit(kDown);
    if (down(SDL_CONTROLLER_BUTTON_A)) keys |= bit(kJump);
    if (down(SDL_CONTROLLER_BUTTON_X) || down(SDL_CONTROLLER_BUTTON_B)) keys |= bit(kFire);
    // Two buttons, so that no single one quits by mistake.
    if (down(SDL_CONTROLLER_BUTTON_BACK) && down(SDL_CONTROLLER_BUTTON_START)) keys |= bit(kQuit);
    return keys;
  }
};

bool fullscreenKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  if (scancode == SDL_SCANCODE_F11) return true;
  return (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0;
}

// Desktop fullscreen keeps the screen's own mode; the room takes the largest whole
// multiple of its logical size there, centred on the renderer's black. Back in the
// window SDL gives the window its old size, letter-boxed at any scale as before.
void switchFullscreen(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (window == nullptr) return;
  const bool going = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0;
  if (SDL_SetWindowFullscreen(window, going ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  if (renderer != nullptr) SDL_RenderSetIntegerScale(renderer, going ? SDL_TRUE : SDL_FALSE);
}

}  // namespace

struct PadKeys::State {
  static int SDLCALL filter(void* state, SDL_Event* event) {
    return static_cast<State*>(state)->take(*event) ? 1 : 0;
  }

  // Whether the event goes on into the queue.
  bool take(const SDL_Event& event) {
    // Our own keys, coming back through the filter as they are pushed.
    if (pushing) return true;
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        return keyboard(event.key);
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        button(event.cbutton);
        return true;
      case SDL_CONTROLLERAXISMOTION:
        axis(event.caxis);
        return true;
      case SDL_CONTROLLERDEVICEADDED:
        padsChanged = true;
        return true;
      case SDL_CONTROLLERDEVICEREMOVED:
        unplugged(event.cdevice.which);
        return true;
      case SDL_POLLSENTINEL:
        // The end of a pump: SDL is walking none of its joysticks, so they may be opened
        // and closed here, where they could not be in the middle of its detection.
        if (padsChanged) openAndClose();
        return true;
      default:
        return true;
    }
  }

  bool keyboard(const SDL_KeyboardEvent& key) {
    if (key.type == SDL_KEYDOWN && key.repeat == 0 && fullscreenKey(key))
      switchFullscreen(key.windowID);
    const int game_key = gameKeyOf(key.keysym.scancode);
    // Repeats go on as they always did.
    if (game_key < 0 || key.repeat != 0) return true;
    const bool pads_hold = heldElsewhere(game_key, kKeyboard);
    if (key.type == SDL_KEYDOWN)
      keyboardHeld |= bit(game_key);
    else
      keyboardHeld &= ~bit(game_key);
    return !pads_hold;
  }

  void button(const SDL_ControllerButtonEvent& event) {
    const auto found = pads.find(event.which);
    if (found == pads.end() || event.button >= 32) return;
    Pad& pad = found->second;
    if (event.state == SDL_PRESSED)
      pad.buttons |= 1u << event.button;
    else
      pad.buttons &= ~(1u << event.button);
    hold(found->first, pad, pad.wanted());
  }

  void axis(const SDL_ControllerAxisEvent& event) {
    const auto found = pads.find(event.which);
    if (found == pads.end()) return;
    Pad& pad = found->second;
    if (event.axis == SDL_CONTROLLER_AXIS_LEFTX)
      pad.stickX = stickDirection(pad.stickX, event.value);
    else if (event.axis == SDL_CONTROLLER_AXIS_LEFTY)
      pad.stickY = stickDirection(pad.stickY, event.value);
    else
      return;
    hold(found->first, pad, pad.wanted());
  }

  void unplugged(SDL_JoystickID id) {
    const auto found = pads.find(id);
    if (found == pads.end()) return;
    hold(id, found->second, 0);
    toClose.push_back(found->second.controller);
    pads.erase(found);
    padsChanged = true;
  }

  // Lets go of what the pad no longer wants, then takes what it newly wants; the game
  // hears of a key only when no one else holds it.
  void hold(SDL_JoystickID id, Pad& pad, Keys wanted) {
    const Keys letting_go = pad.held & ~wanted;
    const Keys taking = wanted & ~pad.held;
    for (int key = 0; key < kGameKeyCount; ++key) {
      if ((letting_go & bit(key)) == 0) continue;
      pad.held &= ~bit(key);
      if (!heldElsewhere(key, id)) push(key, false);
    }
    for (int key = 0; key < kGameKeyCount; ++key) {
      if ((taking & bit(key)) == 0) continue;
      if (!heldElsewhere(key, id)) push(key, true);
      pad.held |= bit(key);
    }
  }

  bool heldElsewhere(int key, SDL_JoystickID holder) const {
    if (holder != kKeyboard && (keyboardHeld & bit(key)) != 0) return true;
    for (const auto& pad : pads)
      if (pad.first != holder && (pad.second.held & bit(key)) != 0) return true;
    return false;
  }

  // Inside SDL's filter, so the event comes straight back through it, and on to the event
  // watches (a recording's among them) and the queue ahead of the event that made it.
  void push(int key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = kGameKeys[key];
    event.key.keysym.sym = SDL_GetKeyFromScancode(kGameKeys[key]);
    pushing = true;
    SDL_PushEvent(&event);
    pushing = false;
  }

  void openAndClose() {
    padsChanged = false;
    for (SDL_GameController* controller : toClose) SDL_GameControllerClose(controller);
    toClose.clear();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (!SDL_IsGameController(index) || pads.count(SDL_JoystickGetDeviceInstanceID(index)) != 0)
        continue;
      SDL_GameController* controller = SDL_GameControllerOpen(index);
      if (controller == nullptr) continue;
      pads.emplace(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)),
                   Pad{controller});
    }
  }

  // Pads are numbered by SDL from 0; the keyboard holds keys as one more holder.
  static constexpr SDL_JoystickID kKeyboard = -1;

  std::map<SDL_JoystickID, Pad> pads;
  // Unplugged pads, closed at the end of the pump that told of them.
  std::vector<SDL_GameController*> toClose;
  Keys keyboardHeld = 0;
  bool padsChanged = false;
  bool pushing = false;
  bool controllersStarted = false;
};

PadKeys::PadKeys() : state(std::make_unique<State>()) {
  // Face buttons by their place, as the page's standard mapping has them, so that the
  // bottom one jumps on a Nintendo pad too, whatever its label; the player's own setting
  // of the hint in the environment still wins.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // Without pads (no joystick support) the fullscreen keys still work.
  state->controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (state->controllersStarted) state->openAndClose();
  // This also empties the queue: the pads' added events, and anything else from before.
  SDL_SetEventFilter(State::filter, state.get());
}

PadKeys::~PadKeys() {
  SDL_EventFilter filter = nullptr;
  void* owner = nullptr;
  // After SDL_Quit the filter is gone and the pads closed with everything else.
  if (!SDL_GetEventFilter(&filter, &owner) || filter != State::filter || owner != state.get())
    return;
  SDL_SetEventFilter(nullptr, nullptr);
  for (SDL_GameController* controller : state->toClose) SDL_GameControllerClose(controller);
  for (const auto& pad : state->pads) SDL_GameControllerClose(pad.second.controller);
  if (state->controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
