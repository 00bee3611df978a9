/*
 * Checks that each way a sprite sheet can be broken stops the game with exit status 1 and one line
 * on standard error naming the sheet and the reason. Each case copies the shipped sheets into a
 * temporary tree, breaks one of them, and starts the game from the run folder beside content/, so
 * that ../content resolves into the copy. A tiny backdrop is the one broken sheet the game still
 * accepts. The last test runs the shipped binary on each fatal path, and also under memcheck when
 * that is configured, and requires that one line and nothing else.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "event_loop.h"
#include "game.h"
#include "sheet_names.h"
#include "test_support.h"
#include "x_server.h"

namespace {

namespace fs = std::filesystem;

// Each value picks one branch of breakSheet.
enum Breakage { MISSING, EMPTY, TRUNCATED_HEADER, TRUNCATED_PIXELS, NOT_A_BMP, DIRECTORY, TINY };

// A throwaway copy of the game's sheets, with a folder beside content/ to run in.
class ContentTree {
 public:
  // mkdtemp fills in the XXXXXX of the writable array in place, and root keeps a copy before the
  // array goes out of scope. Every sheet in kSheetNames is copied, so the only fault in the tree
  // is the one a test adds.
  ContentTree() {
    char name[] = "/tmp/vantorel-content-XXXXXX";
    root = mkdtemp(name);
    fs::create_directories(sheets());
    fs::create_directories(root / "run");
    for (const char* sheet : kSheetNames)
      fs::copy_file(fs::path(VANTOREL_SOURCE_DIR) / "content/sprites/umbercrag" / fileName(sheet),
                    sheets() / fileName(sheet));
  }
  // remove_all also clears a sheet that was turned into a directory.
  ~ContentTree() { fs::remove_all(root); }
  // Copying is deleted so that only one destructor removes the tree.
  ContentTree(const ContentTree&) = delete;
  ContentTree& operator=(const ContentTree&) = delete;

  static std::string fileName(const std::string& sheet) { return sheet + ".pbm"; }
  fs::path sheets() const { return root / "content/sprites/umbercrag"; }
  fs::path runFolder() const { return root / "run"; }

  void breakSheet(const std::string& sheet, Breakage breakage) const {
    const fs::path path = sheets() / fileName(sheet);
    switch (breakage) {
      case MISSING:
        fs::remove(path);
        break;
      case EMPTY:
        fs::resize_file(path, 0);
        break;
      case TRUNCATED_HEADER:
        // Twenty bytes is past BMP's 14-byte file header but short of the rest of the header.
        fs::resize_file(path, 20);
        break;
      case TRUNCATED_PIXELS:
        // Halving the file keeps the header but drops pixel data; for example, 10000 bytes become
        // 5000.
        fs::resize_file(path, fs::file_size(path) / 2);
        break;
      case NOT_A_BMP:
        // Text in place of the data leaves no BMP signature.
        std::ofstream(path, std::ios::trunc) << "Pixels drawn by hand, in words.\n";
        break;
      case DIRECTORY:
        fs::remove(path);
        fs::create_directory(path);
        break;
      case TINY: {
        // A valid 8x8 BMP, smaller than the cells the game cuts from most sheets.
        SDL_Surface* tiny = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_BGR24);
        SDL_SaveBMP(tiny, path.c_str());
        SDL_FreeSurface(tiny);
        break;
      }
    }
  }

 private:
  fs::path root;
};

// Sets the world up as the game does, from the given folder, and runs one frame that
// fires: sparks are first cut from their sheet when a shot makes one.
ChildResult startGameIn(const fs::path& folder) {
  return runInChild([&folder] {
    // The chdir makes ../content point into the tree. 99 is returned when it fails, so that
    // failure cannot pass for the game's own status of 1.
    if (chdir(folder.c_str()) != 0) return 99;
    Game game{Game::WithoutLoop{}};
    ManualClock clock;
    EventLoop loop(game, clock);
    pushKey(SDL_SCANCODE_X, true);
    loop.runFrame();
    return 0;
  });
}

}  // namespace

// Every breakage is crossed with every sheet, and each pair gets a fresh tree.
TEST(BrokenContent, AnyBrokenSheetStopsTheGameWithOneLineNamingItAndWhy) {
  struct Case {
    Breakage breakage;
    const char* name;
    const char* reason;
  };
  for (const Case& c : std::vector<Case>{
           {MISSING, "missing", "does not exist"},
           {EMPTY, "zero bytes", "the file is empty"},
           {TRUNCATED_HEADER, "truncated header", "truncated"},
           {TRUNCATED_PIXELS, "truncated pixels", "truncated"},
           {NOT_A_BMP, "not a BMP", "not a Windows BMP file"},
           {DIRECTORY, "directory", "it is a directory"},
           {TINY, "too small", "is 8x8, too small for the cell at"},
       }) {
    for (const char* sheet : kSheetNames) {
      // The backdrop is stretched whole over its blocks, so no size is too small.
      if (c.breakage == TINY && std::string(sheet) == "Skyfill") continue;
      const std::string label = std::string(sheet) + ", " + c.name;
      ContentTree tree;
      tree.breakSheet(sheet, c.breakage);
      const ChildResult result = startGameIn(tree.runFolder());
      EXPECT_EQ(result.exitCode, 1) << label << "\n" << result.err;
      // A count of exactly one newline, together with the check that the output ends in one, means
      // exactly one line.
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << label << "\n"
                                                                          << result.err;
      EXPECT_TRUE(!result.err.empty() && result.err.back() == '\n') << label;
      // The path is expected as written relative to the run folder.
      EXPECT_NE(result.err.find("../content/sprites/umbercrag/" + ContentTree::fileName(sheet)),
                std::string::npos)
          << label << "\n" << result.err;
      EXPECT_NE(result.err.find(c.reason), std::string::npos) << label << "\n" << result.err;
    }
  }
}

// This is the case skipped in the test above: Skyfill at 8x8 still runs, with exit 0 and nothing
// on standard error.
TEST(BrokenContent, ATinyBackdropIsStretchedLikeAnyOther) {
  ContentTree tree;
  tree.breakSheet("Skyfill", TINY);
  const ChildResult result = startGameIn(tree.runFolder());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

// The shipped binary on each way it fails at start-up: it lets go of the window, the
// renderer and SDL before it exits, so the sanitizer build finds no leak (leak checking
// is on here, on the dummy driver) and memcheck no invalid access, and the one line is
// all that standard error holds.
TEST(BrokenContent, TheGameBinaryEndsCleanlyOnEveryFatalPath) {
  // In the no-display case below, the tree missing Panels is used again. Its expected line shows
  // that the display check comes before any sheet is loaded.
  ContentTree missing;
  missing.breakSheet("Panels", MISSING);
  ContentTree broken;
  broken.breakSheet("Rockset", TRUNCATED_PIXELS);
  // An empty runtime folder gives SDL no Wayland socket to find.
  char runtime[] = "/tmp/vantorel-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  struct Case {
    const char* why;
    fs::path folder;
    std::map<std::string, std::string> environment;
    std::string line;
  };
  const std::vector<Case> cases{
      {"missing sheet", missing.runFolder(), {{"SDL_VIDEODRIVER", "dummy"}},
       "Vantorel: cannot load sprite sheet ../content/sprites/umbercrag/Panels.pbm: the file "
       "does not exist\n"},
      {"broken sheet", broken.runFolder(), {{"SDL_VIDEODRIVER", "dummy"}},
       "Vantorel: cannot load sprite sheet ../content/sprites/umbercrag/Rockset.pbm: the BMP "
       "data is truncated\n"},
      {"no display", missing.runFolder(), {{"XDG_RUNTIME_DIR", runtime}},
       "Vantorel: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
       "SDL_VIDEODRIVER=dummy runs headless\n"},
  };
  // The empty wrapper runs the binary directly. With VANTOREL_VALGRIND set, each case is also run
  // under memcheck, whose exit code 99 cannot be mistaken for the game's 1.
  std::vector<std::vector<std::string>> wrappers{{}};
#ifdef VANTOREL_VALGRIND
  wrappers.push_back({VANTOREL_VALGRIND, "--quiet", "--error-exitcode=99",
                      "--leak-check=full", "--errors-for-leak-kinds=definite",
                      "--show-leak-kinds=definite", "--track-fds=no",
                      "--suppressions=" VANTOREL_SOURCE_DIR "/tests/memcheck.supp"});
#endif
  for (const Case& c : cases) {
    for (const std::vector<std::string>& wrapper : wrappers) {
      const std::string label = std::string(c.why) + (wrapper.empty() ? "" : ", under memcheck");
      std::vector<std::string> environment = environmentWith(c.environment);
      // Leaks matter here: the dummy driver loads no library that keeps its own.
      for (std::string& variable : environment)
        if (variable.rfind("ASAN_OPTIONS=", 0) == 0) variable += ":detect_leaks=1";
      // env -C starts the program inside the run folder, which is where ../content must resolve.
      std::vector<std::string> arguments{"env", "-C", c.folder.string()};
      arguments.insert(arguments.end(), wrapper.begin(), wrapper.end());
      arguments.push_back(VANTOREL_GAME_BINARY);
      Process game(arguments, environment);
      // The two-minute limit leaves room for memcheck's slowdown.
      const Exit exit = timeExit(game, std::chrono::milliseconds(120000));
      ASSERT_TRUE(exit.status) << label << ": still running after two minutes";
      EXPECT_TRUE(WIFEXITED(*exit.status) && WEXITSTATUS(*exit.status) == 1)
          << label << ": " << describe(exit.status) << "\n" << game.err();
      // Exact equality means that no sanitizer or memcheck report can appear alongside the line.
      EXPECT_EQ(game.err(), c.line) << label;
    }
  }
  // rmdir succeeds only because nothing was created in the folder.
  rmdir(runtime);
}
