// libFuzzer's target over the reader and the replay. Recordings are files players send
// each other: whatever the bytes, verify reads them, replays what it can through the real
// game and ends with one line, status 0 or 1, with no crash, leak, undefined behaviour or
// hang on the way. Built and run by tests/fuzz/run.sh.
#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "session_replay.h"

namespace {

// The input lives in a file of memory alone: the reader opens it by its path, and
// nothing is left on disk when the run ends, however it ends.
int input_file = -1;
std::string input_path;

[[noreturn]] void wrong(const char* what, const ReplayResult& result) {
  std::fprintf(stderr, "recording_fuzzer: %s (status %d): %s\n", what, result.status,
               result.line.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  input_file = memfd_create("recording", 0);
  if (input_file < 0) {
    std::perror("recording_fuzzer: memfd_create");
    std::exit(1);
  }
  input_path = "/proc/self/fd/" + std::to_string(input_file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (ftruncate(input_file, 0) != 0 ||
      pwrite(input_file, data, size, 0) != static_cast<ssize_t>(size)) {
    std::perror("recording_fuzzer: writing the input");
    std::exit(1);
  }
  ReplayOptions options;
  options.pictures = false;
  const ReplayResult result = replaySession(input_path, options);
  if (result.status != 0 && result.status != 1) wrong("a status neither 0 nor 1", result);
  if (result.line.compare(0, input_path.size() + 2, input_path + ": ") != 0)
    wrong("a line that does not begin with the file's name", result);
  if (result.line.find('\n') != std::string::npos) wrong("more than one line", result);
  return 0;
}
