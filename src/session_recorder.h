#pragma once

#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "clock.h"
#include "recording_format.h"
#include "units.h"

class Game;

// The loop's clock, passed through, with every reading kept for the recording.
class RecordingClock : public Clock {
 public:
  explicit RecordingClock(Clock& inner) : inner(inner) {}
  Millis ticks() override;
  void delay(Millis duration) override;

  Clock& inner;
  std::vector<Millis> readings;
};

// Records the session of one EventLoop: build it before the loop, hand the loop its
// clock, call begin once the loop has set the world up and frameDone after each frame.
// Key events are taken as they enter SDL's queue and belong to the frame that drains them:
// the next frameDone, or the one after for those still in the queue when it comes.
class SessionRecorder {
 public:
  // limit: the most bytes the file may take (RecordingWriter).
  SessionRecorder(const std::string& path, unsigned seed, Clock& clock,
                  std::size_t limit = SIZE_MAX);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void begin();
  void frameDone(const Game& game);
  // The loop has ended, by Escape (0) or by the stop signal named.
  void end(int stopSignal);
  // Empty while the file takes every record; otherwise why it did not.
  const std::string& error() const { return writer.error; }
  // The limit is reached: the file ends at its last whole frame, and the game goes on.
  bool full() const { return writer.full; }
  // The frames in the file.
  int framesRecorded() const { return frames; }

  RecordingClock clock;

 private:
  static int watchEvent(void* recorder, SDL_Event* event);

  RecordingWriter writer;
  unsigned seed;
  std::vector<RecordedKey> keys;
  int frames;
};

struct RecordingOptions {
  std::size_t limit = SIZE_MAX;
  // Called once the file holds its header, with the file's path.
  std::function<void(const std::string&)> started;
  // Called once, when the limit is reached.
  std::function<void()> full;
};

// vantorel-replay record: the real game with the real clock, keyboard and pads, recorded
// into path as it runs. A path that names a folder gets a file in it named after the time
// the game starts (recordingFileIn), and the file's name is said when the game starts and
// when it ends. Returns the exit status.
int recordGame(const std::string& path, const RecordingOptions& options = {});

// A new file's path in folder: vantorel-YYYYMMDD-HHMM.vrec at the local time given, with
// -2, -3... before the extension while the name is taken.
std::string recordingFileIn(const std::string& folder, std::time_t now);
