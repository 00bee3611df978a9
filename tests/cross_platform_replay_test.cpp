// Sessions recorded in the page and under wine by the Windows build, replayed here: the
// recorded platform's rand() and this platform's floating point, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cave_bat.h"
#include "game.h"
#include "player.h"
#include "recording_format.h"
#include "session_replay.h"
#include "star_gun.h"
#include "test_support.h"

namespace {

const std::string kReplays = std::string(VANTOREL_SOURCE_DIR) + "/tests/replays/";

struct PlatformRecording {
  const char* file;
  const char* generator;
};

// The corpus' sessions from elsewhere, and one of Linux's to hold them against.
const std::vector<PlatformRecording> kRecordings = {
    {"page-in-chromium.vrec", "musl"},
    {"windows-under-wine.vrec", "msvcrt"},
    {"moving-picture.vrec", "glibc"},
};

RecordingHeader headerOf(const std::string& path) {
  RecordingReader reader;
  EXPECT_TRUE(reader.open(path)) << reader.error;
  return reader.header;
}

bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

}  // namespace

// They are played as a player plays: the bat shot down and crystals taken, all of it
// matching here.
TEST(CrossPlatformReplay, ThePagesAndWindowsSessionsReplayHereAsTheyWerePlayed) {
  for (const PlatformRecording& recording : kRecordings) {
    const std::string path = kReplays + recording.file;
    EXPECT_EQ(headerOf(path).generator, recording.generator) << recording.file;
    int bat_died = -1;
    GunExperience most_experience = 0;
    GunLevel highest_level = 1;
    ReplayOptions options;
    options.pictures = false;
    options.afterFrame = [&](int frame, const Game& game, Graphics&) {
      if (!game.bat && bat_died < 0) bat_died = frame;
      most_experience = std::max(most_experience, game.player->starGun.experience);
      highest_level = std::max(highest_level, game.player->starGun.currentLevel());
    };
    const ReplayResult result = replaySession(path, options);
    EXPECT_EQ(result.status, 0) << result.line;
    EXPECT_NE(result.line.find(" frames, every checkpoint matches"), std::string::npos)
        << result.line;
    EXPECT_GE(bat_died, 0) << recording.file << ": the bat lives";
    EXPECT_TRUE(most_experience > 0 || highest_level > 1)
        << recording.file << ": no crystal collected";
  }
}

// As a Linux recording does, one from elsewhere fails at the very frame a changed key
// makes a difference: the first press of an arrow, turned the other way.
TEST(CrossPlatformReplay, AKeyChangedInAnyPlatformsSessionFailsAtThatFrame) {
  for (const PlatformRecording& recording : kRecordings) {
    RecordingReader reader;
    ASSERT_TRUE(reader.open(kReplays + recording.file)) << reader.error;
    TempFile changed("vantorel-changed");
    RecordingWriter writer(changed.path);
    writer.writeHeader(reader.header);
    RecordedFrame frame;
    int changed_frame = -1;
    while (reader.next(frame) == RecordingReader::FRAME) {
      for (RecordedKey& key : frame.keys) {
        const bool arrow =
            key.scancode == SDL_SCANCODE_LEFT || key.scancode == SDL_SCANCODE_RIGHT;
        if (changed_frame >= 0 || !key.down || !arrow) continue;
        key.scancode = key.scancode == SDL_SCANCODE_LEFT ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT;
        changed_frame = reader.framesRead - 1;
      }
      writer.writeFrame(frame);
    }
    writer.writeEnd(0);
    ASSERT_EQ(writer.error, "");
    ASSERT_GE(changed_frame, 0) << recording.file << ": no arrow pressed";
    const ReplayResult result = replaySession(changed.path, ReplayOptions());
    EXPECT_EQ(result.status, 1) << recording.file;
    EXPECT_TRUE(startsWith(result.line, changed.path + ": differs at frame " +
                                            std::to_string(changed_frame) + ", in the player"))
        << recording.file << ", key changed in frame " << changed_frame << ": " << result.line;
  }
}
