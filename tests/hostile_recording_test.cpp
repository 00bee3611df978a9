// What a file made to be costly can cost: verify and play of it take time in proportion
// to its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game.h"
#include "graphics.h"
#include "pile_up_recording.h"
#include "session_replay.h"
#include "test_support.h"

// 256 KiB of frames whose clock stands still, each with a shot bursting in the wall, once
// cost minutes, every frame walking every particle heaped up before it. Verify and play
// now stop where the world passes what a frame may cost, a few hundred frames in, however
// long the file: the time is bounded by the file's size.
TEST(HostileRecording, AWorldHeapedUpByAStillClockIsRefusedWhereItPassesTheBudget) {
  TempFile file("vantorel-pile-up");
  const int frames = writePileUpRecording(file.path, 256 * 1024);
  ASSERT_GT(frames, 20000);
  for (const bool paced : {false, true}) {
    ReplayOptions options;
    options.paced = paced;
    int last_frame = -1;
    std::size_t most_particles = 0;
    options.afterFrame = [&](int frame, const Game& game, Graphics&) {
      last_frame = frame;
      most_particles = std::max(most_particles, game.frontParticleSystem.particles.size());
    };
    const ReplayResult result = replaySession(file.path, options);
    const std::string refused = file.path + ": refused at frame " +
                                std::to_string(last_frame + 1) + ": the world holds ";
    const std::string shown = paced ? "play" : "verify";
    EXPECT_EQ(result.status, 1) << shown;
    EXPECT_EQ(result.line.compare(0, refused.size(), refused), 0) << shown << ": " << result.line;
    EXPECT_NE(result.line.find(" particles, pickups and numbers; a game holds a few dozen, and a "
                               "replay allows at most 256"),
              std::string::npos)
        << shown << ": " << result.line;
    // The walk to the wall, then two particles a still frame up to the budget.
    EXPECT_LT(last_frame, 150 + 256 / 2) << shown;
    EXPECT_GT(most_particles, 240u) << shown;
  }
}
