// A dialog's control ids are named once, in its header under
// resources/ids/, and both its template and the dialog object that drives
// it use the names. A number written again in either place is how the two
// drift apart unseen, so the sources of src/ are searched for one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() { return fs::path(GALVO_FIXTURES).parent_path().parent_path() / "src"; }

// Every place a control id is given: the template builders, the host's calls
// on a control, and a dialog's end with a button's id.
const std::regex& LiteralId() {
  static const std::regex pattern(
      R"re(\b(Edit|Button|DefaultButton|Radio|DropDown|SetText|GetText|UnheldCharacters|SetCheck|IsChecked|EnableControl|SetFocus|ListClear|ListAdd|ListSelect|ListSelection|End)\(\s*-?[0-9])re");
  return pattern;
}

std::vector<std::string> LiteralIdsIn(const fs::path& root) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (std::regex_search(line, LiteralId()))
        found.push_back(fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(n) + ": " + line);
    }
  }
  return found;
}

TEST(ControlIds, ThePatternFindsAnIdWrittenAsANumber) {
  // The search itself, on the forms a literal id takes; a pattern that
  // matched nothing would let the rule below hold vacuously.
  for (const char* line : {"Edit(101, 8, 20, 120, kNameLimit),", "host.SetText(101, text_);", "host.End(1);",
                           "DefaultButton(1, \"&OK\", 8, 40, 54),", "host.ListSelect( 104, 0);"})
    EXPECT_TRUE(std::regex_search(std::string(line), LiteralId())) << line;
  for (const char* line : {"Edit(axis_ids::kMinimum, 28, 22, 80, kRangeLimit),", "host.End(dialog_ids::kOk);",
                           "host.SetText(kFirstEdit + 1, text);", "ListEnd(2)"})
    EXPECT_FALSE(std::regex_search(std::string(line), LiteralId())) << line;
}

TEST(ControlIds, NoTemplateOrDialogWritesAnIdAsANumber) {
  std::ostringstream all;
  for (const std::string& hit : LiteralIdsIn(SourceRoot())) all << hit << "\n";
  EXPECT_TRUE(all.str().empty()) << "ids written as numbers (name them in resources/ids/):\n" << all.str();
}

}  // namespace
