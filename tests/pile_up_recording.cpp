/*
 * Writes a recording that walks the player right for 150 frames of advancing clock, then repeats
 * frames that press X at one unchanged time until the file reaches the requested size. With burst
 * set, runs of advancing frames are spliced in between the still frames.
 */
#include "pile_up_recording.h"

#include <SDL.h>

#include <filesystem>

#include "rand_generator.h"
#include "recording_format.h"

namespace {

// From x 320 at 16 ms a frame the player is against the right wall well before this.
constexpr int kWalkFrames = 150;
constexpr Millis kFrameTime = 16;
// Longer than a shot's burst and its star live.
constexpr int kExpiryFrames = 16;

// All three readings are set to the same time, so a frame written with an unchanged now claims no
// time passing.
RecordedFrame frameAt(Millis time, std::vector<RecordedKey> keys) {
  RecordedFrame frame;
  frame.readings = {time, time, time};
  frame.keys = std::move(keys);
  return frame;
}

}  // namespace

int writePileUpRecording(const std::string& path, std::size_t bytes, int burst) {
  RecordingWriter writer(path);
  RecordingHeader header;
  header.gameVersion = thisGameVersion();
  header.platform = thisPlatform();
  header.generator = thisRandGenerator();
  header.seed = 1;
  header.setUpReadings = {0};
  writer.writeHeader(header);
  if (!writer.error.empty()) return -1;
  const RecordedKey right = {true, SDL_SCANCODE_RIGHT, false};
  const RecordedKey fire = {true, SDL_SCANCODE_X, false};
  Millis now = 0;
  int frames = 0;
  for (; frames < kWalkFrames; ++frames) {
    now += kFrameTime;
    // Right is pressed only in the first frame and never released, so it stays held.
    writer.writeFrame(frameAt(now, frames == 0 ? std::vector<RecordedKey>{right}
                                               : std::vector<RecordedKey>{}));
  }
  int still = 0;
  while (writer.error.empty() && std::filesystem::file_size(path) < bytes) {
    // With burst 0 this never runs; with burst 100, every 100 fire frames are followed by 16
    // frames advancing now by 256 ms in all.
    if (burst > 0 && still == burst) {
      for (int i = 0; i < kExpiryFrames; ++i, ++frames) {
        now += kFrameTime;
        writer.writeFrame(frameAt(now, {}));
      }
      still = 0;
    }
    writer.writeFrame(frameAt(now, {fire}));
    ++frames;
    ++still;
  }
  // Any write error, including one in the header, gives -1 rather than a count.
  return writer.error.empty() ? frames : -1;
}
