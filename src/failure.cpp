/*
 * Stops the program on broken invariants and on outside failures; FatalTeardown objects form a
 * stack through previous with the newest at the head, and fatalError pops each one and runs its
 * release before SDL_Quit and exit.
 */
#include "failure.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

FatalTeardown* newestTeardown = nullptr;

}  // namespace

void gameAssertionFailed(const char* expression, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
  std::fflush(stderr);
  std::abort();
}

void fatalError(const std::string& message) {
  std::fflush(stdout);
  // Unlinked before it runs, so a failure inside a release cannot run it again.
  while (newestTeardown != nullptr) {
    FatalTeardown* teardown = newestTeardown;
    newestTeardown = teardown->previous;
    teardown->previous = nullptr;
    if (teardown->release) teardown->release();
  }
  SDL_Quit();
  std::fprintf(stderr, "Vantorel: %s\n", message.c_str());
  std::exit(EXIT_FAILURE);
}

FatalTeardown::FatalTeardown(std::function<void()> release)
    : release(std::move(release)), previous(newestTeardown) {
  newestTeardown = this;
}

FatalTeardown::~FatalTeardown() {
  // Walks the addresses of the links so that a teardown anywhere in the stack, not only the
  // newest, can be spliced out; one that fatalError has already popped is not found.
  for (FatalTeardown** link = &newestTeardown; *link != nullptr; link = &(*link)->previous) {
    if (*link == this) {
      *link = previous;
      break;
    }
  }
}
