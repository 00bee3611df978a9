#include "session_replay.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "clock.h"
#include "event_loop.h"
#include "game.h"
#include "rand_generator.h"
#include "recording_format.h"
#include "stop_signals.h"
#include "world_digest.h"

namespace {

// The recorded readings, handed out in turn. Verify never sleeps; play waits until the
// real time since the start has caught up with the recorded time of each reading.
class ReplayClock : public Clock {
 public:
  explicit ReplayClock(bool paced) : paced(paced) {}

  void expect(const std::vector<Millis>& frameReadings) {
    readings = frameReadings;
    next = 0;
    extra = 0;
  }

  Millis ticks() override {
    if (next == readings.size()) {
      ++extra;
      return last;
    }
    last = readings[next++];
    if (paced) keepPace();
    return last;
  }

  void delay(Millis) override {}

  bool allRead() const { return next == readings.size() && extra == 0; }
  std::size_t taken() const { return next + extra; }
  std::size_t recorded() const { return readings.size(); }

 private:
  void keepPace() {
    if (!started) {
      started = true;
      recordedStart = last;
      realStart = SDL_GetTicks();
    }
    const std::int64_t ahead = static_cast<std::int64_t>(last - recordedStart) -
                               static_cast<std::int64_t>(SDL_GetTicks() - realStart);
    // A recorded clock that went back would ask for days; it gets no wait at all.
    if (ahead > 0 && ahead < kLongestWait) SDL_Delay(static_cast<Uint32>(ahead));
  }

  static constexpr std::int64_t kLongestWait = 60000;

  bool paced;
  std::vector<Millis> readings;
  std::size_t next = 0;
  std::size_t extra = 0;
  Millis last = 0;
  bool started = false;
  Millis recordedStart = 0;
  Uint32 realStart = 0;
};

// In play only what the replay pushes gets through, and the real Escape.
struct KeyGate {
  static int filter(void* gate, SDL_Event* event) {
    auto& self = *static_cast<KeyGate*>(gate);
    if ((event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) || self.pushing) return 1;
    if (event->key.keysym.scancode != SDL_SCANCODE_ESCAPE) return 0;
    if (event->type == SDL_KEYDOWN) self.escaped = true;
    return 1;
  }

  bool pushing = false;
  bool escaped = false;
};

void pushKeys(const std::vector<RecordedKey>& keys, KeyGate& gate) {
  gate.pushing = true;
  for (const RecordedKey& key : keys) {
    SDL_Event event{};
    event.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = key.down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = key.repeat ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(key.scancode);
    SDL_PushEvent(&event);
  }
  gate.pushing = false;
}

// Where the world first parted from the recording, and what its checkpoint says. The
// digests name the part; the detail is always a field of that part, since a forged or
// unlucky file can have the digests point at one part and the checkpoint at another.
struct Difference {
  int frame = -1;
  int part = 0;
  int checkpointFrame = -1;
  // At the checkpoint: the first difference in the part named, and, when there is none,
  // the first in any other.
  CheckpointDifference inPart;
  CheckpointDifference elsewhere;

  std::string line() const {
    std::string text = "differs at frame " + std::to_string(frame) + ", in " +
                       worldPartName(part);
    if (checkpointFrame < 0) return text + " (no checkpoint follows to say how)";
    const std::string checkpoint = "the checkpoint of frame " + std::to_string(checkpointFrame);
    if (inPart.part < 0) {
      text += " (" + checkpoint + " shows none of it";
      if (elsewhere.part >= 0)
        text += std::string(", but a difference in ") + worldPartName(elsewhere.part) + ": " +
                elsewhere.detail;
      return text + ")";
    }
    text += ": " + inPart.detail;
    if (checkpointFrame != frame) text += " (at " + checkpoint + ")";
    return text;
  }
};

// Everything a frame walks that a file can make more of: the particles, the pickups and
// the damage numbers.
std::size_t worldObjects(const Game& game) {
  return game.frontParticleSystem.particles.size() +
         game.entityParticleSystem.particles.size() + game.pickups.pickups.size() +
         game.damageTexts.damageTexts.size();
}

// What one frame may cost: at most this many of them. Particles age only as the clock
// moves, so frames whose clock stands still, each with a shot that bursts in a wall, heap
// up two a frame, and every later frame walks them all: without a bound a 256 KiB file
// takes minutes. A real loop passes 16 ms or more a frame, and what it makes is gone within
// 600 ms: firing in every frame at a wall it holds 36, the recorded corpus 13 at most.
// Bounded, a frame costs at most so much, and a replay takes time in proportion to its file.
constexpr std::size_t kMostWorldObjects = 256;

const SDL_Rect kNowhere = {0, 0, 0, 0};

// rand() runs the recorded generator for as long as this lives.
struct RandGeneratorInUse {
  explicit RandGeneratorInUse(RandGenerator& generator) { setReplayedRand(&generator); }
  ~RandGeneratorInUse() { setReplayedRand(nullptr); }
  RandGeneratorInUse(const RandGeneratorInUse&) = delete;
  RandGeneratorInUse& operator=(const RandGeneratorInUse&) = delete;
};

class Replay {
 public:
  Replay(const std::string& path, const ReplayOptions& options)
      : path(path), options(options), clock(options.paced) {}

  ReplayResult run() {
    if (!reader.open(path)) return failed(reader.error);
    // The session ran its platform's rand(): this replay runs the same one, whatever
    // this platform's own is. Floating point is each platform's own, and the digests
    // say where it parts.
    const std::string& name = reader.header.generator;
    generator = makeRandGenerator(name);
    if (!generator)
      return failed("recorded on " + reader.header.platform + ", whose rand()" +
                    (name.empty() ? "" : " (\"" + name + "\")") +
                    " this program does not know, so it cannot replay here");
    RandGeneratorInUse in_use(*generator);
    if (!replaysRand(name))
      return failed("recorded with " + name + "'s rand(), which only vantorel-replay runs "
                    "in place of this program's own");
    Game game{Game::WithoutLoop{}};
    std::srand(reader.header.seed);
    if (options.paced) SDL_SetEventFilter(KeyGate::filter, &gate);
    ReplayResult result = replay(game);
    if (options.paced) SDL_SetEventFilter(nullptr, nullptr);
    return result;
  }

 private:
  ReplayResult replay(Game& game) {
    clock.expect(reader.header.setUpReadings);
    EventLoop loop(game, clock);
    if (!clock.allRead()) return misread("set-up");
    for (;;) {
      const int frame = reader.framesRead;
      RecordedFrame recorded;
      const RecordingReader::Next next = reader.next(recorded);
      if (next != RecordingReader::FRAME) return ended(next, frame);
      clock.expect(recorded.readings);
      pushKeys(recorded.keys, gate);
      SDL_RenderSetClipRect(loop.graphics.renderer, options.pictures ? nullptr : &kNowhere);
      const bool more = loop.runFrame();
      if (!clock.allRead()) return misread("frame " + std::to_string(frame));
      const std::size_t objects = worldObjects(game);
      if (objects > kMostWorldObjects)
        return failed("refused at frame " + std::to_string(frame) + ": the world holds " +
                      std::to_string(objects) + " particles, pickups and numbers; a game holds a "
                      "few dozen, and a replay allows at most " +
                      std::to_string(kMostWorldObjects));
      compare(game, recorded, frame);
      if (difference.frame >= 0 && difference.checkpointFrame >= 0)
        return failed(difference.line());
      if (options.afterFrame) options.afterFrame(frame, game, loop.graphics);
      lastFrameWentOn = more;
      if (!more) {
        if (gate.escaped) return stopped("Escape", frame);
        if (stopSignal() != 0) return stopped(stopSignalName(stopSignal()), frame);
        return loopEnded(frame);
      }
    }
  }

  void compare(const Game& game, const RecordedFrame& recorded, int frame) {
    if (difference.frame < 0) {
      const WorldDigest digest = digestWorld(game);
      for (int part = 0; part < kWorldParts && difference.frame < 0; ++part) {
        if (digest[part] != recorded.digest[part]) {
          difference.frame = frame;
          difference.part = part;
        }
      }
    }
    if (!recorded.hasCheckpoint) return;
    const WorldCheckpoint replayed = checkpointWorld(game);
    const CheckpointDifference found = firstDifference(recorded.checkpoint, replayed);
    // Should two digests ever agree by chance, the checkpoint still tells.
    if (difference.frame < 0 && found.part >= 0) {
      difference.frame = frame;
      difference.part = found.part;
    }
    if (difference.frame >= 0) {
      difference.inPart = firstDifference(recorded.checkpoint, replayed, difference.part);
      difference.elsewhere = found;
      difference.checkpointFrame = frame;
    }
  }

  // The loop ended by itself, as it does on a recorded Escape: the file must end here too.
  ReplayResult loopEnded(int frame) {
    RecordedFrame recorded;
    const RecordingReader::Next next = reader.next(recorded);
    if (next == RecordingReader::FRAME)
      return failed("the loop ended at frame " + std::to_string(frame) +
                    ", and the recording goes on");
    return ended(next, frame + 1);
  }

  // No more frames: frames is how many were replayed.
  ReplayResult ended(RecordingReader::Next next, int frames) {
    if (difference.frame >= 0) return failed(difference.line());
    const std::string replayed = frames == 0 ? "no frame to replay"
                                             : "frames 0 to " + std::to_string(frames - 1) +
                                                   " replay and every checkpoint matches";
    switch (next) {
      case RecordingReader::END:
        if (reader.stopSignal == 0 && lastFrameWentOn)
          return failed("the recording's loop ended after frame " + std::to_string(frames - 1) +
                        ", and the replayed one goes on");
        return {0, path + ": " + std::to_string(frames) + " frames, every checkpoint matches" +
                       (reader.stopSignal != 0
                            ? " (stopped by " + stopSignalName(reader.stopSignal) + ")"
                            : "")};
      case RecordingReader::STOPS:
        if (frames == 0)
          return {0, path + ": ends before its first frame, as a game stopped while it set up "
                            "leaves it"};
        return {0, path + ": ends at frame " + std::to_string(frames - 1) +
                       " with no end record, as a killed or crashed game leaves it; every "
                       "checkpoint up to it matches"};
      default:
        return failed(reader.error + "; " + replayed);
    }
  }

  ReplayResult stopped(const std::string& how, int frame) {
    if (difference.frame >= 0) return failed(difference.line());
    return {0, path + ": stopped by " + how + " at frame " + std::to_string(frame) +
                   ", every checkpoint up to it matches"};
  }

  ReplayResult misread(const std::string& where) {
    return failed(where + ": the loop read its clock " + std::to_string(clock.taken()) +
                  " times, the recording has " + std::to_string(clock.recorded()) +
                  " readings");
  }

  ReplayResult failed(const std::string& why) const { return {1, path + ": " + why}; }

  const std::string path;
  const ReplayOptions& options;
  RecordingReader reader;
  std::unique_ptr<RandGenerator> generator;
  ReplayClock clock;
  KeyGate gate;
  Difference difference;
  bool lastFrameWentOn = false;
};

}  // namespace

ReplayResult replaySession(const std::string& path, const ReplayOptions& options) {
  return Replay(path, options).run();
}
