// The platforms' rand() generators that replays run, against what the platforms gave.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "rand_generator.h"

TEST(RandGenerator, EachGivesWhatItsPlatformGave) {
  // srand(seed), then three rand(): from a C program built with this machine's gcc, with
  // MinGW-w64 and run under wine (which links msvcrt.dll), and with emscripten and run
  // under node.
  struct Case {
    const char* generator;
    unsigned seed;
    std::vector<int> values;
  };
  const std::vector<Case> cases = {
      {"glibc", 0, {1804289383, 846930886, 1681692777}},
      {"glibc", 1, {1804289383, 846930886, 1681692777}},
      {"glibc", 12345, {383100999, 858300821, 357768173}},
      {"glibc", UINT_MAX, {254925627, 1205188300, 366127624}},
      {"msvcrt", 0, {38, 7719, 21238}},
      {"msvcrt", 1, {41, 18467, 6334}},
      {"msvcrt", 12345, {7584, 19164, 25795}},
      {"msvcrt", UINT_MAX, {35, 29739, 3374}},
      {"musl", 0, {2049033599, 2025915578, 1407788582}},
      {"musl", 1, {0, 740882966, 1616430695}},
      {"musl", 12345, {1473967138, 216849396, 2125952541}},
      {"musl", UINT_MAX, {1308150633, 1150367849, 1315369323}},
  };
  for (const Case& c : cases) {
    const auto generator = makeRandGenerator(c.generator);
    ASSERT_TRUE(generator) << c.generator;
    generator->seed(c.seed);
    std::vector<int> values;
    for (std::size_t i = 0; i < c.values.size(); ++i) values.push_back(generator->next());
    EXPECT_EQ(values, c.values) << c.generator << " seeded with " << c.seed;
  }
}

// The game's sessions run long after the first values: glibc's is checked against this
// machine's own over many, from seeds on both sides of 2^31.
TEST(RandGenerator, GlibcKeepsToThisMachinesRandOverALongRun) {
  ASSERT_EQ(replayedRand(), nullptr);
  const auto generator = makeRandGenerator("glibc");
  for (const unsigned seed : {1u, 23u, 1700000000u, 2147483648u, 4000000000u}) {
    std::srand(seed);
    generator->seed(seed);
    int first_difference = -1;
    for (int i = 0; i < 100000 && first_difference < 0; ++i) {
      if (generator->next() != std::rand()) first_difference = i;
    }
    EXPECT_EQ(first_difference, -1) << "seed " << seed;
  }
}

TEST(RandGenerator, UnknownNamesMakeNothing) {
  for (const std::string name : {"", "Glibc", "ucrt", "glibc "})
    EXPECT_FALSE(makeRandGenerator(name)) << '"' << name << '"';
}

// This program is linked as the replayer is: rand() runs whichever generator is set, and
// its own with none.
TEST(RandGenerator, RandRunsTheReplayedGeneratorWhileOneIsSet) {
  EXPECT_TRUE(replaysRand(thisRandGenerator()));
  for (const char* name : kRandGeneratorNames) {
    const auto generator = makeRandGenerator(name);
    setReplayedRand(generator.get());
    for (const char* other : kRandGeneratorNames)
      EXPECT_EQ(replaysRand(other), std::string(other) == name) << name << " set, " << other;
    setReplayedRand(nullptr);
  }
  EXPECT_TRUE(replaysRand(thisRandGenerator()));
  EXPECT_FALSE(replaysRand("ucrt"));
}
