#include "rand_generator.h"

#include <cstdint>
#include <cstdlib>

namespace {

// glibc's rand() is its random(): an additive feedback generator over 31 words, r[i] =
// r[i-3] + r[i-31], filled from the seed by the minimal standard generator and run 310
// times before the first value. RAND_MAX is 2^31 - 1.
class GlibcRand : public RandGenerator {
 public:
  GlibcRand() { seed(1); }

  void seed(unsigned seed) override {
    if (seed == 0) seed = 1;
    std::int32_t word = static_cast<std::int32_t>(seed);
    state[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < kDegree; ++i) {
      // 16807 * word % (2^31 - 1), in the C library's own steps so that a seed past
      // 2^31 (negative as a word) goes the same way.
      const std::int64_t hi = word / 127773;
      const std::int64_t lo = word % 127773;
      word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
      if (word < 0) word += 2147483647;
      state[i] = static_cast<std::uint32_t>(word);
    }
    front = kSeparation;
    rear = 0;
    for (int i = 0; i < 10 * kDegree; ++i) next();
  }

  int next() override {
    state[front] += state[rear];
    const int value = static_cast<int>(state[front] >> 1);
    front = (front + 1) % kDegree;
    rear = (rear + 1) % kDegree;
    return value;
  }

 private:
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;

  std::uint32_t state[kDegree];
  int front;
  int rear;
};

// musl's, which emscripten's C library is: a 64-bit linear congruential generator whose
// top 31 bits are the value. srand(s) sets the state to s - 1, and it starts at 0.
class MuslRand : public RandGenerator {
 public:
  void seed(unsigned seed) override { state = seed - 1u; }

  int next() override {
    state = 6364136223846793005ull * state + 1;
    return static_cast<int>(state >> 33);
  }

 private:
  std::uint64_t state = 0;
};

// The Windows C runtime's: a 32-bit linear congruential generator whose bits 16 to 30 are
// the value; RAND_MAX is 0x7fff. It starts as if seeded with 1.
class MsvcrtRand : public RandGenerator {
 public:
  void seed(unsigned seed) override { state = seed; }

  int next() override {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
  }

 private:
  std::uint32_t state = 1;
};

RandGenerator* replayed = nullptr;

}  // namespace

std::unique_ptr<RandGenerator> makeRandGenerator(const std::string& name) {
  if (name == "glibc") return std::make_unique<GlibcRand>();
  if (name == "musl") return std::make_unique<MuslRand>();
  if (name == "msvcrt") return std::make_unique<MsvcrtRand>();
  return nullptr;
}

const char* thisRandGenerator() { return VANTOREL_RAND_GENERATOR; }

RandGenerator* replayedRand() { return replayed; }

void setReplayedRand(RandGenerator* generator) { replayed = generator; }

bool replaysRand(const std::string& name) {
  const std::unique_ptr<RandGenerator> reference = makeRandGenerator(name);
  if (!reference) return false;
  // Two seeds, three values each: no two of the generators above agree on all six.
  for (const unsigned seed : {1u, 2463534242u}) {
    std::srand(seed);
    reference->seed(seed);
    for (int i = 0; i < 3; ++i) {
      if (std::rand() != reference->next()) return false;
    }
  }
  return true;
}
