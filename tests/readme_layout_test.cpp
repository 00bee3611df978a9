// The README's layout is a newcomer's map of the repository: every file or folder it names
// must be there. The documents' links are checked by tests/docs/check_links.sh; names in
// code spans are not links, so they are checked here.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kHeading[] = "## Layout";

// Every path the layout table names, relative to the repository. A row's first cell is a
// folder; a bare file name elsewhere in the row lies in that folder. A code span with a space
// is a command, and one with neither a slash nor an extension is a name (a library's).
// A file's name: letters, digits, '_', '.' and '-', with an extension of letters and digits.
bool isFileName(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool allowed = i > dot ? std::isalnum(c) != 0
                                 : std::isalnum(c) != 0 || c == '_' || c == '.' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

// The text of each code span in a line: what lies between a pair of backticks.
std::vector<std::string> codeSpans(const std::string& line) {
  std::vector<std::string> spans;
  size_t open = line.find('`');
  while (open != std::string::npos) {
    const size_t close = line.find('`', open + 1);
    if (close == std::string::npos) break;
    if (close > open + 1) spans.push_back(line.substr(open + 1, close - open - 1));
    open = line.find('`', close + 1);
  }
  return spans;
}

std::vector<std::string> layoutPaths(std::istream& readme) {
  std::vector<std::string> paths;
  std::string line;
  while (std::getline(readme, line) && line != kHeading) {}
  while (std::getline(readme, line) && line.rfind("## ", 0) != 0) {
    if (line.rfind("| `", 0) != 0) continue;
    std::string folder;
    for (const std::string& name : codeSpans(line)) {
      if (folder.empty()) {
        folder = name;
        paths.push_back(name);
      } else if (name.find(' ') != std::string::npos) {
        continue;
      } else if (name.find('/') != std::string::npos) {
        paths.push_back(name);
      } else if (isFileName(name)) {
        paths.push_back(folder + name);
      }
    }
  }
  return paths;
}

}  // namespace

TEST(ReadmeLayout, NamesOnlyWhatExists) {
  const fs::path root(VANTOREL_SOURCE_DIR);
  std::ifstream readme(root / "README.md");
  ASSERT_TRUE(readme) << "cannot read README.md";
  const std::vector<std::string> paths = layoutPaths(readme);
  ASSERT_FALSE(paths.empty()) << "README.md has no table of paths under \"" << kHeading << "\"";
  for (const std::string& path : paths) {
    const bool folder = path.back() == '/';
    const fs::path place = root / path;
    EXPECT_TRUE(folder ? fs::is_directory(place) : fs::is_regular_file(place))
        << "README.md's layout names " << path << ", which is not a "
        << (folder ? "folder" : "file") << " of the repository";
  }
}

TEST(ReadmeLayout, ReadsFoldersAndTheFilesNamedInTheirRows) {
  std::istringstream readme(
      "# Game\n## Layout\n\n| Path | What |\n|---|---|\n"
      "| `src/` | the game in `vantorel_core`; `main.cpp` and `content/art/` |\n"
      "| `tools/` | `setup.sh`, `x.y`, and `./play --web` |\n"
      "\n## Licence\n| `LICENSE` | not the layout |\n");
  EXPECT_EQ(layoutPaths(readme), (std::vector<std::string>{"src/", "src/main.cpp", "content/art/",
                                                          "tools/", "tools/setup.sh",
                                                          "tools/x.y"}));
}
