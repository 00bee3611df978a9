// Linked, with -Wl,--wrap=rand,--wrap=srand, into the programs that replay sessions
// recorded elsewhere: every call of rand() and srand() in the game's code comes here
// instead, and runs the recorded platform's generator while a replay has set one. Not
// part of the game, which calls its own C library's.
#include "rand_generator.h"

extern "C" {

int __real_rand();
void __real_srand(unsigned seed);

int __wrap_rand() {
  RandGenerator* generator = replayedRand();
  return generator != nullptr ? generator->next() : __real_rand();
}

void __wrap_srand(unsigned seed) {
  RandGenerator* generator = replayedRand();
  if (generator != nullptr)
    generator->seed(seed);
  else
    __real_srand(seed);
}

}
