// Writes a pile-up recording (tests/pile_up_recording.h) of the size given, to time
// `vantorel-replay verify` on it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pile_up_recording.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fputs("usage: vantorel_pile_up_recording FILE KIB [BURST]\n", stderr);
    return 2;
  }
  const std::size_t bytes = std::strtoul(argv[2], nullptr, 10) * 1024;
  const int burst = argc == 4 ? std::atoi(argv[3]) : 0;
  const int frames = writePileUpRecording(argv[1], bytes, burst);
  if (frames < 0) {
    std::fprintf(stderr, "vantorel_pile_up_recording: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %d frames\n", argv[1], frames);
  return 0;
}
