// The page's program: the game, recorded as `vantorel-replay record` records it, into a
// file in the page's memory that web/recording.js saves when the player asks. Nothing
// leaves the page.
#include <emscripten.h>

#include <cstddef>
#include <string>

#include "session_recorder.h"

namespace {

constexpr char kRecording[] = "/vantorel.vrec";
// Two hours of play come to 7.6 MB (8.9 MB with the bat alive and keys pressed all the
// while), and the file's storage grows by an eighth at a time past its first megabyte: a
// recording stops here, its storage under 10 MB however it grew, and the game goes on.
constexpr std::size_t kLimit = 8800000;

// Tells web/recording.js: "started" (with the file), then perhaps "full".
EM_JS(void, tellPage, (const char* state, const char* file), {
  window.dispatchEvent(new CustomEvent("vantorel-recording",
    { detail: { state: UTF8ToString(state), file: UTF8ToString(file) } }));
});

}  // namespace

int main(int, char**) {
  RecordingOptions options;
  options.limit = kLimit;
  options.started = [](const std::string& file) { tellPage("started", file.c_str()); };
  options.full = [] { tellPage("full", kRecording); };
  return recordGame(kRecording, options);
}
