// The shipped binary as a person starts it: on a real X server (an Xvfb of the test's
// own, so nobody needs a display to run the tests), with a window manager where the
// test needs one, and with no display at all.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "png_file.h"
#include "test_support.h"
#include "x_server.h"

namespace {

using std::chrono::milliseconds;

// A terminal for a program's standard output, so that it writes line by line as it
// would to a person's.
class Terminal {
 public:
  Terminal() : master(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) name = ptsname(master);
  }
  ~Terminal() {
    if (master >= 0) close(master);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Reads until count lines have come, or for at most the time given; false if they
  // did not.
  bool waitForLines(int count, milliseconds limit) {
    const SteadyClock::time_point deadline = SteadyClock::now() + limit;
    pollfd wait_for{master, POLLIN, 0};
    char c;
    while (count > 0 && SteadyClock::now() < deadline) {
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - SteadyClock::now());
      if (poll(&wait_for, 1, static_cast<int>(left.count()) + 1) != 1 ||
          read(master, &c, 1) != 1)
        return false;
      if (c == '\n') --count;
    }
    return count == 0;
  }

  int master;
  std::string name;
};

}  // namespace

TEST(GameBinary, StopSignalsEndItOnAnXServerWithTheShellsStatus) {
  const XServer x;
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start; ./check installs it (package xvfb)";
  struct Case { int signal; int status; };
  for (const Case& c : std::vector<Case>{{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}}) {
    const std::string name = strsignal(c.signal);
    Terminal terminal;
    ASSERT_FALSE(terminal.name.empty());
    Process game({VANTOREL_GAME_BINARY}, environmentWith({{"DISPLAY", x.display}}),
                 terminal.name);
    const std::string window = waitForWindow(x);
    ASSERT_FALSE(window.empty()) << name << ": no window titled Vantorel\n" << game.err();
    // The window is up before its renderer and sheets; with the eighth sheet loaded the
    // world is set and the loop about to run, so the time below is the signal's alone.
    ASSERT_TRUE(terminal.waitForLines(8, milliseconds(20000))) << name << "\n" << game.err();
    EXPECT_NE(x.client({"xdotool", "getwindowgeometry", window}, milliseconds(10000))
                  .find("Geometry: 640x480"),
              std::string::npos)
        << name;
    kill(game.pid, c.signal);
    const Exit exit = timeExit(game, milliseconds(5000));
    ASSERT_TRUE(exit.status) << name << ": still running 5 s after the signal";
    EXPECT_TRUE(WIFEXITED(*exit.status) && WEXITSTATUS(*exit.status) == c.status)
        << name << ": " << describe(exit.status) << "\n" << game.err();
    EXPECT_LT(exit.after, milliseconds(1000)) << name;
    EXPECT_EQ(game.err(), "") << name;
    std::printf("%s: exit %d after %lld ms\n", name.c_str(), WEXITSTATUS(*exit.status),
                static_cast<long long>(exit.after.count()));
  }
}

TEST(GameBinary, WithNoDisplayItSaysSoOnOneLineAndFails) {
  struct Case { std::map<std::string, std::string> environment; const char* why; };
  for (const Case& c : std::vector<Case>{
           {{}, "(DISPLAY and WAYLAND_DISPLAY are unset)"},
           {{{"SDL_VIDEODRIVER", ""}}, "(DISPLAY and WAYLAND_DISPLAY are unset)"},
           {{{"DISPLAY", ":9999"}}, "(could not reach DISPLAY=:9999)"},
       }) {
    // Nothing to find where SDL looks for a Wayland socket when none is named.
    char runtime[] = "/tmp/vantorel-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    std::map<std::string, std::string> environment = c.environment;
    environment["XDG_RUNTIME_DIR"] = runtime;
    Process game({VANTOREL_GAME_BINARY}, environmentWith(environment));
    const Exit exit = timeExit(game, milliseconds(2000));
    rmdir(runtime);
    ASSERT_TRUE(exit.status) << c.why << ": still running after 2 s";
    EXPECT_TRUE(WIFEXITED(*exit.status) && WEXITSTATUS(*exit.status) == 1)
        << c.why << ": " << describe(exit.status);
    const std::string err = game.err();
    EXPECT_EQ(err, std::string("Vantorel: no display to open a window on ") + c.why +
                       "; SDL_VIDEODRIVER=dummy runs headless\n");
    // It stopped before the window, so before any sheet.
    EXPECT_EQ(game.out(), "") << c.why;
    std::printf("%s: %s after %lld ms\n", c.why, describe(exit.status).c_str(),
                static_cast<long long>(exit.after.count()));
  }
}

namespace {

// Where the picture is not black, in a screenshot.
SDL_Rect pictureBounds(const RgbImage& image) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* pixel = &image.rgb[3 * (y * image.width + x)];
      if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// Whether every pixel inside the rectangle repeats the first of its scale by scale block:
// the picture drawn at that whole scale.
bool wholeScale(const RgbImage& image, const SDL_Rect& area, int scale) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const int first_x = area.x + (x - area.x) / scale * scale;
      const int first_y = area.y + (y - area.y) / scale * scale;
      if (std::memcmp(&image.rgb[3 * (y * image.width + x)],
                      &image.rgb[3 * (first_y * image.width + first_x)], 3) != 0)
        return false;
    }
  }
  return true;
}

std::string describeRect(const SDL_Rect& rect) {
  return std::to_string(rect.w) + "x" + std::to_string(rect.h) + " at " + std::to_string(rect.x) +
         "," + std::to_string(rect.y);
}

// The game on an X server with a window manager, which is what grants fullscreen.
struct DesktopWithWindowManager {
  explicit DesktopWithWindowManager(const std::string& screen) : x(screen) {
    if (x.display.empty()) return;
    windowManager = std::make_unique<Process>(std::vector<std::string>{"openbox"},
                                              environmentWith({{"DISPLAY", x.display}}));
    const SteadyClock::time_point deadline = SteadyClock::now() + milliseconds(20000);
    while (SteadyClock::now() < deadline) {
      lastSeen = x.client({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, milliseconds(5000));
      if (lastSeen.find("window id") != std::string::npos) {
        ready = true;
        return;
      }
      std::this_thread::sleep_for(milliseconds(10));
    }
    lastSeen += "; openbox " + describe(windowManager->waitUntil(SteadyClock::now())) + ": " +
                windowManager->err();
  }

  // The window's size, as soon as it is the one wanted, or what it is when time runs out.
  std::string waitForSize(const std::string& window, const std::string& size) const {
    const SteadyClock::time_point deadline = SteadyClock::now() + milliseconds(20000);
    std::string geometry;
    do {
      const std::string out =
          x.client({"xdotool", "getwindowgeometry", window}, milliseconds(5000));
      const std::size_t at = out.find("Geometry: ");
      geometry = at == std::string::npos ? out : out.substr(at + 10, out.find('\n', at) - at - 10);
      if (geometry == size) break;
    } while (SteadyClock::now() < deadline);
    return geometry;
  }

  // The drawable's pixels as X has them now.
  RgbImage screenshot(const std::string& drawable, const std::string& path) const {
    x.client({"import", "-window", drawable, "png:" + path}, milliseconds(20000));
    RgbImage image;
    readPng(path, image);
    return image;
  }

  // Screenshots until the picture lies where it should, at the scale it should, or time
  // runs out; returns where it lay last. The game draws the new size within frames.
  SDL_Rect waitForPicture(const std::string& drawable, const SDL_Rect& wanted, int scale,
                          const std::string& path) const {
    const SteadyClock::time_point deadline = SteadyClock::now() + milliseconds(20000);
    SDL_Rect bounds{};
    do {
      const RgbImage image = screenshot(drawable, path);
      if (image.width == 0) continue;
      bounds = pictureBounds(image);
      if (SDL_RectEquals(&bounds, &wanted) && wholeScale(image, bounds, scale)) break;
    } while (SteadyClock::now() < deadline);
    return bounds;
  }

  void key(const std::string& window, const std::string& keys) const {
    x.client({"xdotool", "windowfocus", "--sync", window}, milliseconds(10000));
    x.client({"xdotool", "key", keys}, milliseconds(10000));
  }

  const XServer x;
  std::unique_ptr<Process> windowManager;
  bool ready = false;
  // What said it was not ready.
  std::string lastSeen;
};

}  // namespace

// A handheld's 1280x800 screen: 3x, 960x720, with 160 and 40 pixels of black around it.
TEST(GameBinary, F11FillsAHandheldsScreenAtThreeTimesAltEnterGivesTheWindowBackEscapeQuits) {
  const DesktopWithWindowManager desktop("1280x800x24");
  ASSERT_FALSE(desktop.x.display.empty()) << "Xvfb did not start; ./check installs it";
  ASSERT_TRUE(desktop.ready) << "openbox did not start; ./check installs it (package openbox)\n"
                             << desktop.lastSeen;
  Process game({VANTOREL_GAME_BINARY}, environmentWith({{"DISPLAY", desktop.x.display}}));
  const std::string window = waitForWindow(desktop.x);
  ASSERT_FALSE(window.empty()) << "no window titled Vantorel; the game: "
                               << describe(game.waitUntil(SteadyClock::now())) << "\n"
                               << game.out() << game.err()
                               << desktop.x.client({"xwininfo", "-root", "-tree"},
                                                   milliseconds(5000));
  TempFile picture("vantorel-fullscreen");
  const SDL_Rect room_at_3 = {160, 40, 960, 720};
  const SDL_Rect room_at_2 = {0, 0, 640, 480};
  EXPECT_EQ(desktop.waitForSize(window, "640x480"), "640x480");
  EXPECT_EQ(describeRect(desktop.waitForPicture(window, room_at_2, 2, picture.path)),
            describeRect(room_at_2))
      << "the window before";

  desktop.key(window, "F11");
  EXPECT_EQ(desktop.waitForSize(window, "1280x800"), "1280x800") << "after F11";
  EXPECT_EQ(describeRect(desktop.waitForPicture("root", room_at_3, 3, picture.path)),
            describeRect(room_at_3))
      << "after F11, on the screen";

  desktop.key(window, "alt+Return");
  EXPECT_EQ(desktop.waitForSize(window, "640x480"), "640x480") << "after Alt+Enter";
  EXPECT_EQ(describeRect(desktop.waitForPicture(window, room_at_2, 2, picture.path)),
            describeRect(room_at_2))
      << "after Alt+Enter";

  desktop.key(window, "F11");
  EXPECT_EQ(desktop.waitForSize(window, "1280x800"), "1280x800") << "after F11 again";
  desktop.key(window, "Escape");
  const Exit exit = timeExit(game, milliseconds(5000));
  ASSERT_TRUE(exit.status) << "still running 5 s after Escape in fullscreen";
  EXPECT_TRUE(WIFEXITED(*exit.status) && WEXITSTATUS(*exit.status) == 0) << describe(exit.status);
  EXPECT_EQ(game.err(), "");
}
