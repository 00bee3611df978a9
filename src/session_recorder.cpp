/*
 * Records a live game session so that it can be replayed. RecordingClock keeps each clock reading,
 * an SDL event watch collects key events as they enter the queue, and SessionRecorder packs
 * readings, keys and the world's digest into one record per frame for RecordingWriter. recordGame
 * sets the order: stop signals are caught, the recorder is built before the EventLoop, begin puts
 * the set-up readings into the header, frameDone follows each runFrame, and end comes once the
 * loop stops.
 */
#include "session_recorder.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "event_loop.h"
#include "game.h"
#include "pad_keys.h"
#include "rand_generator.h"
#include "stop_signals.h"
#include "world_digest.h"

Millis RecordingClock::ticks() {
  const Millis reading = inner.ticks();
  readings.push_back(reading);
  return reading;
}

void RecordingClock::delay(Millis duration) { inner.delay(duration); }

SessionRecorder::SessionRecorder(const std::string& path, unsigned seed, Clock& clock,
                                 std::size_t limit)
    : clock(clock), writer(path, limit), seed(seed), keys(), frames(0) {
  // The watch gets this recorder as its data, so the destructor has to remove it before the keys
  // vector goes away.
  SDL_AddEventWatch(watchEvent, this);
}

SessionRecorder::~SessionRecorder() { SDL_DelEventWatch(watchEvent, this); }

int SessionRecorder::watchEvent(void* recorder, SDL_Event* event) {
  if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
    static_cast<SessionRecorder*>(recorder)->keys.push_back(
        {event->type == SDL_KEYDOWN, static_cast<std::uint32_t>(event->key.keysym.scancode),
         event->key.repeat != 0});
  }
  // The watch only observes; its return value does not filter the event.
  return 1;
}

void SessionRecorder::begin() {
  RecordingHeader header;
  header.gameVersion = thisGameVersion();
  header.platform = thisPlatform();
  header.generator = thisRandGenerator();
  header.seed = seed;
  // The swap moves the readings taken while EventLoop set the world up into the header, and leaves
  // the clock empty for frame 0.
  header.setUpReadings.swap(clock.readings);
  writer.writeHeader(header);
}

void SessionRecorder::frameDone(const Game& game) {
  RecordedFrame frame;
  frame.readings.swap(clock.readings);
  // Keys that entered SDL's queue after this frame drained it wait there for the next one.
  // In the browser they arrive while the loop sleeps; on the desktop none do.
  const int waiting = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP);
  // The last `waiting` keys entered the queue after it was drained. For example, with 5 keys
  // collected and 2 still queued, this frame gets the first 3 and the next frame starts with 2.
  // The min keeps `later` within the keys actually seen.
  const std::size_t later = std::min(keys.size(), static_cast<std::size_t>(std::max(waiting, 0)));
  std::vector<RecordedKey> next_keys(keys.end() - static_cast<std::ptrdiff_t>(later), keys.end());
  keys.resize(keys.size() - later);
  frame.keys.swap(keys);
  keys.swap(next_keys);
  frame.digest = digestWorld(game);
  // `frames` counts the frames written, so checkpoints fall on frames 0, 60, 120 and so on.
  frame.hasCheckpoint = frames % kCheckpointInterval == 0;
  if (frame.hasCheckpoint) frame.checkpoint = checkpointWorld(game);
  writer.writeFrame(frame);
  // Once the file is full, the count stops, so framesRecorded matches the frames in the file.
  if (!writer.full) ++frames;
}

void SessionRecorder::end(int stopSignal) { writer.writeEnd(stopSignal); }

std::string recordingFileIn(const std::string& folder, std::time_t now) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M", std::localtime(&now));
  const std::filesystem::path base = std::filesystem::path(folder) / "vantorel-";
  std::string path = base.string() + stamp + ".vrec";
  // The first taken name gets -2, then -3, until a free name is found.
  for (int n = 2; std::filesystem::exists(path); ++n)
    path = base.string() + stamp + "-" + std::to_string(n) + ".vrec";
  return path;
}

int recordGame(const std::string& where, const RecordingOptions& options) {
  const std::time_t now = std::time(nullptr);
  const unsigned seed = static_cast<unsigned>(now);
  std::error_code ignored;
  // The error_code makes a missing or unreadable path count as a file path instead of throwing.
  const bool in_folder = std::filesystem::is_directory(where, ignored);
  const std::string path = in_folder ? recordingFileIn(where, now) : where;
  // As the game itself starts: the signals taken over before SDL starts.
  catchStopSignals();
  Game game{Game::WithoutLoop{}};
  Clock real_clock;
  SessionRecorder recorder(path, seed, real_clock, options.limit);
  if (!recorder.error().empty()) {
    std::fprintf(stderr, "vantorel-replay: %s\n", recorder.error().c_str());
    return 1;
  }
  if (in_folder) {
    std::printf("Recording this game into %s\n", path.c_str());
    std::fflush(stdout);
  }
  // Seeded after SDL starts and before the world is set up, where the game seeds too.
  std::srand(seed);
  {
    // The pads' keys are recorded as they go into the queue, like the keyboard's.
    const PadKeys pad_keys;
    // The loop reads recorder.clock, so each reading passes into the recording.
    EventLoop loop(game, recorder.clock);
    recorder.begin();
    if (options.started) options.started(path);
    bool running = true;
    bool was_full = false;
    while (running) {
      running = loop.runFrame();
      recorder.frameDone(game);
      // was_full makes options.full fire only on the first frame that hits the limit.
      if (recorder.full() && !was_full) {
        was_full = true;
        if (options.full) options.full();
      }
    }
  }
  // The braces above have already destroyed the loop and the pad keys before the end record is
  // written.
  recorder.end(stopSignal());
  if (!recorder.error().empty()) {
    std::fprintf(stderr, "vantorel-replay: %s: %s\n", path.c_str(), recorder.error().c_str());
    return 1;
  }
  if (in_folder) {
    const int frames = recorder.framesRecorded();
    std::printf("The game is recorded in %s (%d frame%s): send that file with what you saw.\n",
                path.c_str(), frames, frames == 1 ? "" : "s");
  }
  return exitStatusAfterStop();
}
