#pragma once

#include <memory>
#include <string>

// The C library's rand() of each platform the game is built for. The game calls rand()
// and nothing else for its chance, so a session recorded on one platform replays on
// another only with the first platform's sequence: a recording names its generator, and
// the replayer runs that one in place of its own.
class RandGenerator {
 public:
  virtual ~RandGenerator() = default;
  // As srand(seed).
  virtual void seed(unsigned seed) = 0;
  // As rand().
  virtual int next() = 0;
};

// The names recordings give: glibc (the Linux desktop), musl (emscripten's C library: the
// page) and msvcrt (the Windows C runtime that MinGW-w64 links).
constexpr const char* kRandGeneratorNames[] = {"glibc", "musl", "msvcrt"};

// A fresh generator, unseeded as the C library's is at start-up; null for a name this
// program does not know.
std::unique_ptr<RandGenerator> makeRandGenerator(const std::string& name);

// The generator behind this build's own rand(), one of the names above.
const char* thisRandGenerator();

// What rand() and srand() run in a program linked with src/rand_wrap.cpp: this generator
// while it is set, the C library's own while it is null. Elsewhere setting it does nothing,
// which a replay finds out by asking rand() (replaysRand).
RandGenerator* replayedRand();
void setReplayedRand(RandGenerator* generator);

// Whether rand() in this process now gives what a fresh generator of that name gives for
// the same seeds. Seeds rand() on the way, so call it before the session's own srand().
bool replaysRand(const std::string& name);
