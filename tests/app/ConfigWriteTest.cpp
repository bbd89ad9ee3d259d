#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ConfigFile.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "&Config write" (107) keeps the current record in its method slot and the
// live settings as the stored ones, in the start directory, and repaints.
TEST_F(AppTest, ConfigWriteStoresTheWindowForTheNextStart) {
  StartApp();
  CurrentOf(window()).record.timeMax.Set("20 s");
  StateOf(window()).settings.lineColour = TColour::Rgb(0, 0, 255);
  const int paints = host->PaintCount();
  // A file dialog may have left another directory current.
  const std::filesystem::path elsewhere = directory.path() / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  std::filesystem::current_path(elsewhere);
  host->SendCommand(107);
  std::filesystem::current_path(directory.path());

  EXPECT_TRUE(host->MessageBoxes().empty());
  EXPECT_EQ(host->PaintCount(), paints + 1);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  const std::vector<std::uint8_t> bytes = ReadAll(ConfigFilePath(directory.path()));
  ASSERT_EQ(bytes.size(), TConfigRecord::kSize);
  const std::vector<std::uint8_t> names(bytes.begin() + 7510, bytes.begin() + 7720);
  std::vector<std::uint8_t> expectedNames(210, 0);
  for (int i = 0; i < 8; ++i) expectedNames[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>("Standard"[i]);
  EXPECT_EQ(names, expectedNames);

  StartApp();
  EXPECT_EQ(CurrentOf(window()).record.timeMax.Get(), "20 s");
  EXPECT_EQ(StateOf(window()).settings.lineColour, TColour::Rgb(0, 0, 255));
}

// A file that cannot be written is told (the file named); the program goes
// on with its state as it was and repaints.
TEST_F(AppTest, ConfigWriteFailureIsReportedAndTheProgramGoesOn) {
  StartApp();
  std::filesystem::create_directory(ConfigFilePath(directory.path()));
  const int paints = host->PaintCount();
  host->SendCommand(107);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].caption, "Galvotrace");
  EXPECT_EQ(host->MessageBoxes()[0].style, 48);
  const std::string& text = host->MessageBoxes()[0].text;
  EXPECT_NE(text.find("galvtrac.ini"), std::string::npos) << text;
  EXPECT_NE(text.find("I/O error " + std::to_string(EISDIR)), std::string::npos) << text;
  EXPECT_FALSE(host->IsDestroyed());
  EXPECT_TRUE(std::filesystem::is_directory(ConfigFilePath(directory.path())));
  EXPECT_EQ(host->PaintCount(), paints + 1);
}

// A configuration file the user protected stays as it is: the write is
// refused with the file named.
TEST_F(AppTest, ConfigWriteLeavesAProtectedFileAsItIs) {
  StartApp();
  const std::filesystem::path file = ConfigFilePath(directory.path());
  const std::vector<std::uint8_t> kept = {'k', 'e', 'e', 'p'};
  std::ofstream(file, std::ios::binary) << "keep";
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  host->SendCommand(107);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const std::string& text = host->MessageBoxes()[0].text;
  EXPECT_NE(text.find(file.string()), std::string::npos) << text;
  EXPECT_NE(text.find("I/O error " + std::to_string(EACCES)), std::string::npos) << text;
  EXPECT_EQ(ReadAll(file), kept);
  EXPECT_EQ(std::vector<std::string>{"galvtrac.ini"}, [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory.path())) names.push_back(e.path().filename());
    return names;
  }());
}

// Started in a shared directory (sticky, everyone may write) where another
// user planted galvtrac.ini as a link to one of this user's files: the write
// is refused with a box that says so, and that file keeps its bytes.
TEST_F(AppTest, ConfigWriteRefusesALinkAnotherUserPlanted) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  StartApp();
  const std::filesystem::path victim = directory.path() / "victim";
  std::ofstream(victim, std::ios::binary) << "mine";
  ASSERT_EQ(::chmod(directory.path().c_str(), 01777), 0);
  const std::filesystem::path file = ConfigFilePath(directory.path());
  std::filesystem::create_symlink(victim, file);
  ASSERT_EQ(::lchown(file.c_str(), 65534, 65534), 0);
  host->SendCommand(107);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const std::string& text = host->MessageBoxes()[0].text;
  EXPECT_NE(text.find(file.string() +
                      ": not followed: a link of another user in a directory that everyone may write to"),
            std::string::npos)
      << text;
  EXPECT_EQ(ReadAll(victim), (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
  EXPECT_TRUE(std::filesystem::is_symlink(file));
}

// Texts for the user are Windows-1252: a start directory with characters
// beyond ASCII is shown as the user typed it, not as UTF-8 bytes.
TEST_F(AppTest, StartupProblemNamesTheFileInTheWindowsCodePage) {
  const std::filesystem::path start = directory.path() /
                                      "Pr\xC3\xBC"
                                      "fung";
  std::filesystem::create_directory(start);
  std::filesystem::current_path(start);
  std::ofstream(ConfigFilePath(start), std::ios::binary) << "short";
  StartApp();
  std::filesystem::current_path(directory.path());
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const std::string& text = host->MessageBoxes()[0].text;
  EXPECT_NE(text.find("Pr\xFC"
                      "fung"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("\xC3"), std::string::npos) << text;
}

}  // namespace
}  // namespace galvo::testing
