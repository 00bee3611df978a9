// The picture of src/'s layers in docs/architecture.md is read here and held against the
// sources, so the guide cannot drift from the code: a new file must be placed, and a file
// may include only from its own layer or the layers below.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kGuide[] = "docs/architecture.md";
const char kHeading[] = "## The layers of src/";
const char kColumn[] = "\u2502";

struct Layer {
  std::string name;
  std::vector<std::string> files;
};

// A source file's name without its extension, and the headers of src/ it includes.
struct Source {
  std::string name;
  std::string path;
  std::vector<std::string> includes;
};

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text block under the heading, top layer first: "name │ files", a line with no name
// going on with the layer above it; the rules between layers have no column.
std::vector<Layer> readLayers(std::istream& guide) {
  std::vector<Layer> layers;
  std::string line;
  while (std::getline(guide, line) && line != kHeading) {}
  while (std::getline(guide, line) && line.rfind("```", 0) != 0) {}
  while (std::getline(guide, line) && line.rfind("```", 0) != 0) {
    const auto column = line.find(kColumn);
    if (column == std::string::npos) continue;
    const std::string name = trimmed(line.substr(0, column));
    if (!name.empty()) layers.push_back({name, {}});
    if (layers.empty()) continue;
    std::istringstream files(line.substr(column + std::string(kColumn).size()));
    for (std::string file; files >> file;) layers.back().files.push_back(file);
  }
  return layers;
}

// The project header a line includes, as "name" for #include "name.h"; empty if none.
std::string includedHeader(const std::string& line) {
  const char* const blank = " \t";
  size_t at = line.find_first_not_of(blank);
  if (at == std::string::npos || line[at] != '#') return "";
  at = line.find_first_not_of(blank, at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return "";
  at = line.find_first_not_of(blank, at + 7);
  if (at == std::string::npos || line[at] != '"') return "";
  const size_t close = line.find('"', at + 1);
  if (close == std::string::npos) return "";
  const std::string quoted = line.substr(at + 1, close - at - 1);
  if (quoted.size() < 3 || quoted.compare(quoted.size() - 2, 2, ".h") != 0) return "";
  const std::string name = quoted.substr(0, quoted.size() - 2);
  for (const char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::islower(u) && !std::isdigit(u) && c != '_') return "";
  }
  return name;
}

std::vector<Source> readSources(const fs::path& folder) {
  std::vector<Source> sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    Source source{entry.path().stem().string(), "src/" + entry.path().filename().string(), {}};
    std::ifstream file(entry.path());
    for (std::string line; std::getline(file, line);) {
      const std::string header = includedHeader(line);
      if (!header.empty()) source.includes.push_back(header);
    }
    sources.push_back(source);
  }
  return sources;
}

// Each file's layer: its height counted from the bottom, and its name.
struct Place {
  int height;
  std::string layer;
};

std::map<std::string, Place> places(const std::vector<Layer>& layers) {
  std::map<std::string, Place> place;
  for (size_t i = 0; i < layers.size(); ++i)
    for (const std::string& file : layers[i].files)
      place[file] = {static_cast<int>(layers.size() - i), layers[i].name};
  return place;
}

// What is wrong with the picture as a map of the sources, one line each.
std::vector<std::string> misplaced(const std::vector<Layer>& layers,
                                   const std::vector<Source>& sources) {
  std::vector<std::string> faults;
  std::map<std::string, std::string> layer_of;
  for (const Layer& layer : layers) {
    if (layer.files.empty()) faults.push_back("layer " + layer.name + " names no file");
    for (const std::string& file : layer.files) {
      if (layer_of.count(file) != 0)
        faults.push_back(file + " is in both " + layer_of[file] + " and " + layer.name);
      layer_of[file] = layer.name;
    }
  }
  std::set<std::string> present;
  for (const Source& source : sources) {
    present.insert(source.name);
    if (layer_of.count(source.name) == 0) faults.push_back(source.path + " is in no layer");
  }
  for (const auto& [file, layer] : layer_of)
    if (present.count(file) == 0) faults.push_back(layer + " names " + file + ", not in src/");
  return faults;
}

std::vector<std::string> upwardIncludes(const std::vector<Layer>& layers,
                                        const std::vector<Source>& sources) {
  const std::map<std::string, Place> place = places(layers);
  std::vector<std::string> faults;
  for (const Source& source : sources) {
    if (place.count(source.name) == 0) continue;
    const Place& from = place.at(source.name);
    for (const std::string& header : source.includes) {
      if (place.count(header) == 0 || place.at(header).height <= from.height) continue;
      faults.push_back(source.path + " (" + from.layer + ") includes " + header + ".h (" +
                       place.at(header).layer + ")");
    }
  }
  return faults;
}

std::string lines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "  " + fault + "\n";
  return text;
}

class ArchitectureLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path root(VANTOREL_SOURCE_DIR);
    std::ifstream guide(root / kGuide);
    ASSERT_TRUE(guide) << "cannot read " << kGuide;
    layers = readLayers(guide);
    ASSERT_FALSE(layers.empty()) << kGuide << " has no layers in a text block under \""
                                 << kHeading << "\"";
    sources = readSources(root / "src");
  }

  std::vector<Layer> layers;
  std::vector<Source> sources;
};

}  // namespace

TEST_F(ArchitectureLayers, EverySourceFileIsInExactlyOneLayer) {
  const std::vector<std::string> faults = misplaced(layers, sources);
  EXPECT_TRUE(faults.empty()) << "the layers in " << kGuide << " do not match src/:\n"
                              << lines(faults);
}

TEST_F(ArchitectureLayers, NoFileIncludesFromALayerAbove) {
  const std::vector<std::string> faults = upwardIncludes(layers, sources);
  EXPECT_TRUE(faults.empty()) << "includes that reach up (move the file, or the code):\n"
                              << lines(faults);
}

// Both checks on a small picture of their own, so that a reading that finds nothing, or a
// comparison the wrong way round, cannot pass unseen.
TEST(ArchitectureLayersCheck, FindsAnUnplacedFileAnEmptyLayerAndAnUpwardInclude) {
  std::istringstream guide(
      "# Guide\n## The layers of src/\n\n```text\n"
      "top    \u2502 game\n"
      "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u253c\u2500\u2500\u2500\n"
      "middle \u2502\n"
      "bottom \u2502 units\n"
      "       \u2502 rectangle\n```\n");
  const std::vector<Layer> layers = readLayers(guide);
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[2].files, (std::vector<std::string>{"units", "rectangle"}));

  const std::vector<Source> sources{{"game", "src/game.cpp", {"units", "game"}},
                                    {"units", "src/units.h", {"game"}},
                                    {"rectangle", "src/rectangle.h", {"units"}},
                                    {"timer", "src/timer.h", {}}};
  EXPECT_EQ(misplaced(layers, sources),
            (std::vector<std::string>{"layer middle names no file", "src/timer.h is in no layer"}));
  EXPECT_EQ(upwardIncludes(layers, sources),
            (std::vector<std::string>{"src/units.h (bottom) includes game.h (top)"}));
}
