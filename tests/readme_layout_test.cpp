// The README's layout is a newcomer's map of the repository: every file or folder it names
// must be there. The documents' links are checked by tests/docs/check_links.sh; names in
// code spans are not links, so they are checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kHeading[] = "## Layout";

// Every path the layout table names, relative to the repository. A row's first cell is a
// folder; a bare file name elsewhere in the row lies in that folder. A code span with a space
// is a command, and one with neither a slash nor an extension is a name (a library's).
std::vector<std::string> layoutPaths(std::istream& readme) {
  const std::regex span("`([^`]+)`");
  const std::regex file_name(R"([A-Za-z0-9_.-]+\.[A-Za-z0-9]+)");
  std::vector<std::string> paths;
  std::string line;
  while (std::getline(readme, line) && line != kHeading) {}
  while (std::getline(readme, line) && line.rfind("## ", 0) != 0) {
    if (line.rfind("| `", 0) != 0) continue;
    std::string folder;
    for (std::sregex_iterator it(line.begin(), line.end(), span), end; it != end; ++it) {
      const std::string name = (*it)[1];
      if (folder.empty()) {
        folder = name;
        paths.push_back(name);
      } else if (name.find(' ') != std::string::npos) {
        continue;
      } else if (name.find('/') != std::string::npos) {
        paths.push_back(name);
      } else if (std::regex_match(name, file_name)) {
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
