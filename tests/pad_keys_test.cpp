// Gamepads through the real loop, with SDL's virtual pads plugged in once the game is
// under way: the keys the game hears from them, what the player does with those keys,
// keys held two ways, recordings, and the fullscreen keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_harness.h"
#include "pad_keys.h"
#include "player.h"
#include "recording_format.h"
#include "session_replay.h"
#include "world_digest.h"

namespace {

// A standard-mapped pad with no hardware. SDL numbers a virtual game controller's
// buttons and axes as it numbers a controller's, so each is set by its own name.
class VirtualPad {
 public:
  VirtualPad() {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Read by the game at its next pump, as a real pad's state is.
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
  }
  void release(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
  }
  void tilt(SDL_GameControllerAxis axis, double fraction) {
    SDL_JoystickSetVirtualAxis(joystick, axis,
                               static_cast<Sint16>(fraction * SDL_JOYSTICK_AXIS_MAX));
  }

  void unplug() {
    if (joystick == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
      if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
  }

  SDL_Joystick* joystick = nullptr;
};

// Every key event that enters SDL's queue, as "down Right": the loop drains the queue
// whole each frame, so this is what the game hears.
class KeyLog {
 public:
  KeyLog() { SDL_AddEventWatch(watch, this); }
  ~KeyLog() { SDL_DelEventWatch(watch, this); }
  KeyLog(const KeyLog&) = delete;
  KeyLog& operator=(const KeyLog&) = delete;

  // What came since the last call.
  std::vector<std::string> take() {
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
  }

 private:
  static int watch(void* log, SDL_Event* event) {
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) return 1;
    static_cast<KeyLog*>(log)->events.push_back(
        std::string(event->type == SDL_KEYDOWN ? "down " : "up ") +
        (event->key.repeat != 0 ? "repeat " : "") +
        SDL_GetScancodeName(event->key.keysym.scancode));
    return 1;
  }

  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// The real game with the pads' keys on, as the shipped loop has them. The dummy
// driver's window never has the keyboard focus, and without it SDL holds back a pad's
// presses: a pad counts here as it does in the window a player looks at.
struct PadGame {
  PadGame(unsigned seed = 1, const std::string& recordingPath = "")
      : hint(), harness(seed, recordingPath) {
    harness.frame();
  }

  struct BackgroundPads {
    BackgroundPads() { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); }
    ~BackgroundPads() { SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS); }
  } hint;
  GameHarness harness;
  PadKeys padKeys;
  KeyLog keys;

  const Player& player() const { return *harness.game.player; }
  bool frames(int count) {
    bool running = true;
    for (int i = 0; i < count; ++i) running = harness.frame();
    return running;
  }
};

// The player's height above its start at each frame of a jump held for some frames,
// pressed on a pad or on the keyboard.
std::vector<GameUnit> jump(bool onThePad, int heldFrames) {
  PadGame game;
  VirtualPad pad;
  game.frames(30);  // the player settles on the floor
  const GameUnit floor = game.player().centerY();
  std::vector<GameUnit> heights;
  for (int frame = 0; frame < 60; ++frame) {
    const bool down = frame < heldFrames;
    if (frame == 0 || frame == heldFrames) {
      if (onThePad)
        down ? pad.press(SDL_CONTROLLER_BUTTON_A) : pad.release(SDL_CONTROLLER_BUTTON_A);
      else
        down ? game.harness.press(SDL_SCANCODE_Z) : game.harness.release(SDL_SCANCODE_Z);
    }
    game.frames(1);
    heights.push_back(floor - game.player().centerY());
  }
  EXPECT_EQ(game.keys.take(), (Events{"down Z", "up Z"}))
      << (onThePad ? "pad" : "keyboard") << ", held " << heldFrames << " frames";
  return heights;
}

}  // namespace

TEST(PadKeys, ThePadPluggedInDuringPlayWalksWithTheDpadAndStopsWhenUnplugged) {
  PadGame game;
  game.frames(30);
  const GameUnit start = game.player().centerX();
  auto pad = std::make_unique<VirtualPad>();
  game.frames(1);
  pad->press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  game.frames(1);
  EXPECT_EQ(game.keys.take(), (Events{"down Right"}));
  game.frames(61);  // a second at 16 ms a frame
  EXPECT_GT(game.player().centerX() - start, tileToGame(1));
  EXPECT_EQ(game.keys.take(), Events{});

  // Unplugged with the d-pad still held: the game hears it let go, and the player stops.
  pad.reset();
  game.frames(1);
  EXPECT_EQ(game.keys.take(), (Events{"up Right"}));
  game.frames(60);
  const GameUnit stopped = game.player().centerX();
  game.frames(30);
  EXPECT_EQ(game.player().centerX(), stopped);
  EXPECT_EQ(game.keys.take(), Events{});
}

TEST(PadKeys, TheStickPressesPastHalfWayAndLetsGoUnderAThird) {
  struct Step {
    double x;
    double y;
    Events heard;
  };
  const std::vector<Step> steps = {
      {0.45, 0.0, {}},                         // short of half way: nothing
      {0.55, 0.0, {"down Right"}},             // past it
      {0.40, 0.0, {}},                         // back under half, over a third: held still
      {0.30, 0.0, {"up Right"}},               // under a third
      {-0.60, 0.0, {"down Left"}},
      {0.60, 0.0, {"up Left", "down Right"}},  // straight across
      {0.71, 0.71, {"down Down"}},             // a diagonal: two arrows
      {0.71, -0.71, {"up Down", "down Up"}},
      {0.0, -0.35, {"up Right"}},
      {0.0, 0.0, {"up Up"}},
  };
  PadGame game;
  VirtualPad pad;
  game.frames(1);
  for (const Step& step : steps) {
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, step.x);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, step.y);
    game.frames(1);
    EXPECT_EQ(game.keys.take(), step.heard) << "stick at " << step.x << ", " << step.y;
  }
}

// Rightwards, where the room is open from the start.
TEST(PadKeys, TheStickWalksPastHalfWayAndNotShortOfIt) {
  struct Case {
    double x;
    bool walks;
  };
  for (const Case& c : std::vector<Case>{{0.3, false}, {0.45, false}, {0.6, true}, {1.0, true}}) {
    PadGame game;
    VirtualPad pad;
    game.frames(30);
    const GameUnit start = game.player().centerX();
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    game.frames(60);
    const GameUnit moved = game.player().centerX() - start;
    if (c.walks)
      EXPECT_GT(moved, tileToGame(1)) << "stick at " << c.x;
    else
      EXPECT_EQ(moved, 0.0f) << "stick at " << c.x;
  }
}

TEST(PadKeys, TheBottomButtonJumpsLowOrHighAsTheJumpKeyDoes) {
  const std::vector<GameUnit> short_pad = jump(true, 2);
  const std::vector<GameUnit> long_pad = jump(true, 25);
  EXPECT_EQ(short_pad, jump(false, 2));
  EXPECT_EQ(long_pad, jump(false, 25));
  const GameUnit low = *std::max_element(short_pad.begin(), short_pad.end());
  const GameUnit high = *std::max_element(long_pad.begin(), long_pad.end());
  EXPECT_GT(low, 0.0f);
  EXPECT_GT(high, low + tileToGame(1));
}

TEST(PadKeys, TheLeftAndRightFaceButtonsFire) {
  for (const SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_B}) {
    PadGame game;
    VirtualPad pad;
    game.frames(1);
    pad.press(button);
    game.frames(1);
    EXPECT_TRUE(game.player().starGun.projectileA || game.player().starGun.projectileB)
        << SDL_GameControllerGetStringForButton(button);
    pad.release(button);
    game.frames(1);
    EXPECT_EQ(game.keys.take(), (Events{"down X", "up X"}))
        << SDL_GameControllerGetStringForButton(button);
  }
}

TEST(PadKeys, BackWithStartQuitsAfterTheFrameAndNeitherAloneDoes) {
  struct Case {
    std::vector<SDL_GameControllerButton> held;
    bool quits;
  };
  for (const Case& c : std::vector<Case>{
           {{SDL_CONTROLLER_BUTTON_BACK}, false},
           {{SDL_CONTROLLER_BUTTON_START}, false},
           {{SDL_CONTROLLER_BUTTON_GUIDE}, false},
           {{SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START}, true},
       }) {
    PadGame game;
    VirtualPad pad;
    game.frames(1);
    for (const SDL_GameControllerButton button : c.held) pad.press(button);
    BlitRecorder drawn(game.harness.loop.graphics);
    const bool running = game.frames(1);
    EXPECT_EQ(running, !c.quits) << c.held.size() << " buttons";
    // The frame in which the game hears Escape still draws.
    EXPECT_FALSE(drawn.blits.empty());
    EXPECT_EQ(game.keys.take(), c.quits ? Events{"down Escape"} : Events{}) << c.held.size();
  }
}

TEST(PadKeys, APadsKeysAreItsOwnAndKeysHeldByTwoGoDownOnceAndUpOnce) {
  PadGame game;
  VirtualPad first;
  VirtualPad second;
  game.frames(1);
  first.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  second.press(SDL_CONTROLLER_BUTTON_A);
  game.frames(1);
  Events heard = game.keys.take();
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (Events{"down Right", "down Z"}));

  // Both pads hold Right; the game hears it go up only when the second lets go.
  second.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  game.frames(1);
  EXPECT_EQ(game.keys.take(), Events{});
  first.release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  game.frames(1);
  EXPECT_EQ(game.keys.take(), Events{});
  // The d-pad and the stick of one pad are one holder too.
  second.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0.9);
  second.release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  game.frames(1);
  EXPECT_EQ(game.keys.take(), Events{});
  second.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0.0);
  game.frames(1);
  EXPECT_EQ(game.keys.take(), (Events{"up Right"}));
}

TEST(PadKeys, AnArrowHeldOnTheKeyboardAndAPadGoesUpWhenBothHaveLetGo) {
  struct Case {
    const char* order;
    std::vector<char> steps;  // k, p: keyboard or pad presses; K, P: lets go
    std::vector<Events> heard;
  };
  for (const Case& c : std::vector<Case>{
           {"keyboard first, keyboard lets go first", {'k', 'p', 'K', 'P'},
            {{"down Left"}, {}, {}, {"up Left"}}},
           {"keyboard first, pad lets go first", {'k', 'p', 'P', 'K'},
            {{"down Left"}, {}, {}, {"up Left"}}},
           {"pad first, keyboard lets go first", {'p', 'k', 'K', 'P'},
            {{"down Left"}, {}, {}, {"up Left"}}},
           {"pad first, pad lets go first", {'p', 'k', 'P', 'K'},
            {{"down Left"}, {}, {}, {"up Left"}}},
       }) {
    PadGame game;
    VirtualPad pad;
    game.frames(1);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      switch (c.steps[i]) {
        case 'k': game.harness.press(SDL_SCANCODE_LEFT); break;
        case 'K': game.harness.release(SDL_SCANCODE_LEFT); break;
        case 'p': pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT); break;
        case 'P': pad.release(SDL_CONTROLLER_BUTTON_DPAD_LEFT); break;
      }
      game.frames(1);
      EXPECT_EQ(game.keys.take(), c.heard[i]) << c.order << ", step " << i;
      // The player walks left for as long as either holds the arrow.
      EXPECT_EQ(game.player().accelerationXDirection, i < 3 ? -1 : 0) << c.order << ", step " << i;
    }
  }
}

// Keyboard play alone, however odd its events, reaches the game as it did before: a
// scripted session of play and one of repeats, doubled presses and lone releases, with
// and without the pads' keys on, frame by frame.
TEST(PadKeys, KeyboardPlayAloneIsHeardAsItWasWithoutThem) {
  const KeyScript odd = {{1, SDL_SCANCODE_LEFT, true},   {2, SDL_SCANCODE_LEFT, true},
                         {3, SDL_SCANCODE_RIGHT, false}, {3, SDL_SCANCODE_Z, true},
                         {3, SDL_SCANCODE_Z, false},     {4, SDL_SCANCODE_X, false},
                         {5, SDL_SCANCODE_LEFT, false},  {5, SDL_SCANCODE_LEFT, false}};
  for (const KeyScript* script : {&showTheGameOff(), &odd}) {
    std::vector<std::pair<Events, WorldDigest>> frames[2];
    for (const bool withPads : {false, true}) {
      GameHarness harness;
      std::unique_ptr<PadKeys> pad_keys(withPads ? new PadKeys : nullptr);
      KeyLog keys;
      ScriptedPlay play(harness, *script);
      for (int frame = 0; frame < 500; ++frame) {
        // A repeat of whatever is held, now and then, as a held key sends them.
        if (frame % 7 == 3) pushKey(SDL_SCANCODE_LEFT, true, true);
        play.frame();
        frames[withPads].emplace_back(keys.take(), digestWorld(harness.game));
      }
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    for (std::size_t frame = 0; frame < frames[0].size(); ++frame) {
      ASSERT_EQ(frames[0][frame].first, frames[1][frame].first) << "frame " << frame;
      ASSERT_EQ(frames[0][frame].second, frames[1][frame].second) << "frame " << frame;
    }
  }
}

TEST(PadKeys, ARecordingMadeWithAPadVerifiesAndHoldsThePadsKeys) {
  TempFile file("vantorel-pad-recording");
  {
    PadGame game(5, file.path);
    VirtualPad pad;
    game.frames(1);
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    game.frames(39);
    pad.press(SDL_CONTROLLER_BUTTON_A);
    game.frames(20);
    pad.release(SDL_CONTROLLER_BUTTON_A);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    game.frames(5);
    pad.press(SDL_CONTROLLER_BUTTON_BACK);
    pad.press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(game.frames(1));
    game.harness.recorder->end(0);
  }
  RecordingReader reader;
  ASSERT_TRUE(reader.open(file.path)) << reader.error;
  std::vector<std::uint32_t> pressed;
  RecordedFrame frame;
  while (reader.next(frame) == RecordingReader::FRAME)
    for (const RecordedKey& key : frame.keys)
      if (key.down) pressed.push_back(key.scancode);
  EXPECT_EQ(pressed, (std::vector<std::uint32_t>{SDL_SCANCODE_LEFT, SDL_SCANCODE_Z, SDL_SCANCODE_X,
                                                  SDL_SCANCODE_ESCAPE}));

  ReplayOptions options;
  options.pictures = false;
  const ReplayResult result = replaySession(file.path, options);
  EXPECT_EQ(result.status, 0) << result.line;
  EXPECT_EQ(result.line, file.path + ": 67 frames, every checkpoint matches");
}

TEST(PadKeys, F11AndAltEnterSwitchToFullscreenAtAWholeScaleAndBack) {
  PadGame game;
  SDL_Window* window = game.harness.loop.graphics.window;
  SDL_Renderer* renderer = game.harness.loop.graphics.renderer;
  SDL_DisplayMode screen;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &screen), 0);
  // The largest whole multiple of 320x240 on the dummy driver's screen, centred.
  const int scale = std::min(screen.w / 320, screen.h / 240);
  const SDL_Rect whole = {(screen.w - 320 * scale) / 2, (screen.h - 240 * scale) / 2,
                          320 * scale, 240 * scale};

  auto pressKey = [&](SDL_Scancode key, Uint16 mod) {
    for (const bool down : {true, false}) {
      SDL_Event event{};
      event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.windowID = SDL_GetWindowID(window);
      event.key.keysym.scancode = key;
      event.key.keysym.mod = mod;
      SDL_PushEvent(&event);
    }
    game.frames(1);
  };
  // Where the room's corners land in the window.
  auto room = [&] {
    int left, top, right, bottom;
    SDL_RenderLogicalToWindow(renderer, 0, 0, &left, &top);
    SDL_RenderLogicalToWindow(renderer, 320, 240, &right, &bottom);
    return SDL_Rect{left, top, right - left, bottom - top};
  };
  auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  };

  struct Case {
    SDL_Scancode key;
    Uint16 mod;
    bool fullscreen;
  };
  for (const Case& c : std::vector<Case>{{SDL_SCANCODE_F11, KMOD_NONE, true},
                                         {SDL_SCANCODE_RETURN, KMOD_LALT, false},
                                         {SDL_SCANCODE_RETURN, KMOD_RALT, true},
                                         {SDL_SCANCODE_RETURN, KMOD_NONE, true},
                                         {SDL_SCANCODE_F11, KMOD_NONE, false}}) {
    const std::string name = SDL_GetScancodeName(c.key) + std::string(c.mod ? " with Alt" : "");
    pressKey(c.key, c.mod);
    const Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP,
              c.fullscreen) << name;
    EXPECT_EQ(SDL_RenderGetIntegerScale(renderer), c.fullscreen ? SDL_TRUE : SDL_FALSE) << name;
    int width, height;
    SDL_GetWindowSize(window, &width, &height);
    if (c.fullscreen) {
      EXPECT_EQ(width, screen.w) << name;
      EXPECT_EQ(height, screen.h) << name;
      EXPECT_TRUE(same(room(), whole)) << name;
    } else {
      // The dummy driver leaves the window at the screen's size (a window manager gives
      // it back its own: the binary's test sees that); the room fills it again, at any
      // scale, as the window always had it.
      EXPECT_TRUE(same(room(), SDL_Rect{0, 0, width, height})) << name;
    }
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << name;
  }
  // Escape still ends the game.
  game.harness.press(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(game.frames(1));
}

// A pad SDL does not know is no game controller until the player maps it, in the
// environment or in a file the environment names; SDL reads either as the pads start.
TEST(PadKeys, APadSdlDoesNotKnowPlaysOnceMappedInTheEnvironmentOrAFile) {
  TempFile mappings("vantorel-mappings");
  for (const std::string variable : {"SDL_GAMECONTROLLERCONFIG", "SDL_GAMECONTROLLERCONFIG_FILE"}) {
    const PadGame::BackgroundPads hint;
    GameHarness harness;
    KeyLog keys;
    // A plain joystick, its buttons in no order SDL could guess, plugged in while the
    // pads' keys are on.
    const auto plug = [] {
      return SDL_JoystickOpen(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 0));
    };
    const auto unplug = [](SDL_Joystick* joystick) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
      SDL_JoystickClose(joystick);
      for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    };
    char guid[33];
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_Joystick* first = plug();
    ASSERT_NE(first, nullptr) << SDL_GetError();
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(first), guid, sizeof guid);
    unplug(first);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

    const auto play = [&](const std::string& when, const Events& wanted) {
      const PadKeys pad_keys;
      SDL_Joystick* joystick = plug();
      harness.frame();
      for (const Uint8 state : {SDL_PRESSED, SDL_RELEASED}) {
        SDL_JoystickSetVirtualButton(joystick, 5, state);
        SDL_JoystickSetVirtualButton(joystick, 2, state);
        harness.frame();
      }
      Events heard = keys.take();
      std::sort(heard.begin(), heard.end());
      EXPECT_EQ(heard, wanted) << variable << ", " << when;
      unplug(joystick);
    };
    play("unmapped", {});

    // As the player writes it: SDL 2.26 matches a mapping's GUID only without the checksum
    // of the pad's name that it keeps in characters 5 to 8, and reads from a file only the
    // lines that name its platform.
    std::string mapping = std::string(guid).replace(4, 4, "0000") + ",Odd pad,a:b5,dpright:b2,";
    if (variable == "SDL_GAMECONTROLLERCONFIG") {
      setenv(variable.c_str(), mapping.c_str(), 1);
    } else {
      mapping += std::string("platform:") + SDL_GetPlatform() + ",";
      std::FILE* file = std::fopen(mappings.path.c_str(), "w");
      ASSERT_NE(file, nullptr);
      std::fprintf(file, "# A pad of the player's own\n%s\n", mapping.c_str());
      std::fclose(file);
      setenv(variable.c_str(), mappings.path.c_str(), 1);
    }
    play("mapped", {"down Right", "down Z", "up Right", "up Z"});
    unsetenv(variable.c_str());
  }
}
