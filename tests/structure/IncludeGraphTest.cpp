// The house rules of src/: every folder stands on lower floors only (no
// cycle between folders), only app/ includes the main window, and the
// hardware layer knows nothing of the user interface.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() { return fs::path(GALVO_FIXTURES).parent_path().parent_path() / "src"; }

struct TInclude {
  std::string file;    // relative to src/
  std::string target;  // as written, relative to src/
};

std::vector<TInclude> ProjectIncludes() {
  const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<TInclude> found;
  const fs::path root = SourceRoot();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, include) && fs::exists(root / m[1].str()))
        found.push_back({fs::relative(entry.path(), root).generic_string(), m[1].str()});
  }
  return found;
}

std::string Folder(const std::string& path) { return path.substr(0, path.find('/')); }

TEST(IncludeGraph, SeesTheSources) {
  // A wrong root would make the rules below hold vacuously.
  EXPECT_GT(ProjectIncludes().size(), 100u);
}

TEST(IncludeGraph, OnlyAppIncludesTheMainWindow) {
  for (const TInclude& i : ProjectIncludes()) {
    if (i.target == "app/MainWindow.h") {
      EXPECT_EQ(Folder(i.file), "app") << i.file;
    }
  }
}

// A driver answers with results; what the user is told is decided above
// it. So drivers/ includes neither the shell's messages nor the window
// library, and a lab's driver builds without them.
TEST(IncludeGraph, DriversIncludeNoUserInterface) {
  const std::map<std::string, std::set<std::string>> forbidden{
      {"drivers", {"shell", "platform", "resources", "app"}},
  };
  for (const TInclude& i : ProjectIncludes()) {
    const auto rule = forbidden.find(Folder(i.file));
    if (rule != forbidden.end()) {
      EXPECT_EQ(rule->second.count(Folder(i.target)), 0u) << i.file << " -> " << i.target;
    }
  }
}

TEST(IncludeGraph, NoCycleBetweenFolders) {
  std::map<std::string, std::set<std::string>> edges;
  std::map<std::pair<std::string, std::string>, std::string> example;
  for (const TInclude& i : ProjectIncludes()) {
    const std::string from = Folder(i.file), to = Folder(i.target);
    if (from == to) continue;
    edges[from].insert(to);
    example.emplace(std::make_pair(from, to), i.file + " -> " + i.target);
  }
  // Depth-first search; a grey folder met again closes a cycle.
  std::map<std::string, int> colour;  // 0 white, 1 grey, 2 black
  std::vector<std::string> stack;
  std::string cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& f) {
    colour[f] = 1;
    stack.push_back(f);
    for (const std::string& g : edges[f]) {
      if (colour[g] == 1) {
        for (auto it = std::find(stack.begin(), stack.end(), g); it != stack.end(); ++it) {
          const auto next = std::next(it) == stack.end() ? g : *std::next(it);
          cycle += example[{*it, next}] + "\n";
        }
        return true;
      }
      if (colour[g] == 0 && visit(g)) return true;
    }
    stack.pop_back();
    colour[f] = 2;
    return false;
  };
  for (const auto& [folder, targets] : edges)
    if (colour[folder] == 0 && visit(folder)) break;
  EXPECT_TRUE(cycle.empty()) << "folder cycle:\n" << cycle;
}

// The floors of docs/architecture.md, in their order: "1. `core/` - ...".
std::vector<std::string> Floors() {
  const fs::path page = SourceRoot().parent_path() / "docs" / "architecture.md";
  std::ifstream in(page);
  const std::regex item(R"re(^\s*[0-9]+\.\s+`([a-z0-9_]+)/`\s+-\s)re");
  std::vector<std::string> floors;
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, item)) floors.push_back(m[1].str());
  return floors;
}

// The page a newcomer reads is the order the code keeps: every folder of
// src/ is on it, and a file includes only its own folder and the floors
// below it. A wrong page or a new folder left off it fails here.
TEST(IncludeGraph, FoldersStandOnTheFloorsTheArchitecturePageLists) {
  const std::vector<std::string> floors = Floors();
  ASSERT_GT(floors.size(), 10u) << "the floors of docs/architecture.md were not read";
  std::map<std::string, std::size_t> rank;
  for (std::size_t i = 0; i < floors.size(); ++i) EXPECT_TRUE(rank.emplace(floors[i], i).second) << floors[i];
  for (const auto& entry : fs::directory_iterator(SourceRoot()))
    if (entry.is_directory()) {
      EXPECT_EQ(rank.count(entry.path().filename().string()), 1u)
          << entry.path().filename() << " is not on docs/architecture.md";
    }
  for (const TInclude& i : ProjectIncludes()) {
    const std::string from = Folder(i.file), to = Folder(i.target);
    if (from == to || !rank.count(from) || !rank.count(to)) continue;
    EXPECT_LT(rank[to], rank[from]) << i.file << " includes " << i.target << ", a floor above its own";
  }
}

}  // namespace
