#pragma once

#include <functional>
#include <string>

// Broken invariants stop the program in every build type: they are part of the
// game's behaviour, not a debugging aid, so NDEBUG does not switch them off.
#define GAME_ASSERT(expression) \
  ((expression) ? static_cast<void>(0) : gameAssertionFailed(#expression, __FILE__, __LINE__))

[[noreturn]] void gameAssertionFailed(const char* expression, const char* file, int line);

// For failures of the outside world (no video device, a broken sheet): lets go of
// every SDL resource and shuts SDL down, as Escape does, then writes one line on
// standard error and exits with status 1. Exiting with the window, the renderer and
// SDL's threads still alive has crashed the Windows build under wine.
[[noreturn]] void fatalError(const std::string& message);

// While one lives, a fatal error calls its release first (the newest first): the owner
// of SDL resources frees them there in the order its destructor would.
class FatalTeardown {
 public:
  explicit FatalTeardown(std::function<void()> release);
  ~FatalTeardown();
  FatalTeardown(const FatalTeardown&) = delete;
  FatalTeardown& operator=(const FatalTeardown&) = delete;

  std::function<void()> release;
  FatalTeardown* previous;
};
