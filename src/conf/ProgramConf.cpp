#include "conf/ProgramConf.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "core/PlainText.h"

namespace galvo {
namespace {

constexpr std::size_t kLongestFile = std::size_t{64} * 1024;
constexpr std::size_t kMostMessages = 10;

// A value is one line of text: a line break or a '#' would change what the
// file says when it is read back, so they are left out, and so are the
// blanks at its ends then (the reader trims them: "# x" is read back as "x").
std::string OneLine(std::string_view value) {
  std::string out;
  for (char c : value)
    if (c != '\n' && c != '\r' && c != '#') out += c;
  return std::string(Trim(out));
}

}  // namespace

TProgramConf TProgramConf::Parse(std::string_view text, std::string source) {
  TProgramConf conf;
  conf.source_ = std::move(source);
  std::size_t number = 0;
  std::size_t dropped = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Line line{std::string(raw), {}, {}};
    std::string_view content = raw.substr(0, raw.find('#'));
    content = Trim(content);
    if (!content.empty()) {
      const std::size_t equals = content.find('=');
      const std::string_view key =
          equals == std::string_view::npos ? std::string_view{} : Trim(content.substr(0, equals));
      if (key.empty()) {
        if (conf.messages_.size() < kMostMessages)
          conf.messages_.push_back(conf.source_ + ":" + std::to_string(number) +
                                   ": no \"key = value\" here; the line is ignored");
        else
          ++dropped;
      } else {
        line.key = Lower(key);
        line.value = std::string(Trim(content.substr(equals + 1)));
      }
    }
    conf.lines_.push_back(std::move(line));
  }
  if (dropped > 0) conf.messages_.push_back(conf.source_ + ": " + std::to_string(dropped) + " more lines ignored");
  return conf;
}

std::optional<TProgramConf::Entry> TProgramConf::Find(std::string_view key) const {
  const std::string lower = Lower(key);
  for (std::size_t i = lines_.size(); i-- > 0;)
    if (lines_[i].key == lower) return Entry{lines_[i].value, i + 1};
  return std::nullopt;
}

void TProgramConf::Set(std::string_view key, std::string_view value) {
  const std::string lower = Lower(key);
  const std::string clean = OneLine(value);
  Line line{lower + " = " + clean, lower, clean};
  bool placed = false;
  for (std::size_t i = 0; i < lines_.size();) {
    if (lines_[i].key != lower) {
      ++i;
    } else if (!placed) {
      lines_[i++] = line;
      placed = true;
    } else {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (!placed) lines_.push_back(std::move(line));
}

void TProgramConf::Remove(std::string_view key) {
  const std::string lower = Lower(key);
  std::erase_if(lines_, [&](const Line& l) { return l.key == lower; });
}

std::string TProgramConf::Text() const {
  std::string text;
  for (const Line& l : lines_) text += l.text + '\n';
  return text;
}

std::string TProgramConf::Where(const Entry& entry) const { return source_ + ":" + std::to_string(entry.line) + ": "; }

std::filesystem::path DefaultProgramConfPath() {
  const std::filesystem::path tail = std::filesystem::path("galvotrace") / "galvotrace.conf";
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return std::filesystem::path(config) / tail;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::filesystem::path(home) / ".config" / tail;
  return {};
}

TProgramConfLoad ReadProgramConf(const std::filesystem::path& file) {
  TProgramConfLoad load;
  load.conf = TProgramConf::Parse({}, file.string());
  if (file.empty()) return load;
  FileRead read = ReadFilePrefix(file, kLongestFile + 1);
  if (!read.status.ok()) {
    if (read.status.code != ENOENT) load.messages.push_back(read.status.text + "; its settings are not used");
    return load;
  }
  std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  if (text.size() > kLongestFile) {
    // Only whole lines count.
    text = text.substr(0, kLongestFile);
    const std::size_t last = text.rfind('\n');
    text = text.substr(0, last == std::string_view::npos ? 0 : last);
    load.messages.push_back(file.string() + ": longer than 64 KiB; only its first " +
                            std::to_string(kLongestFile / 1024) + " KiB are read");
  }
  load.found = true;
  load.conf = TProgramConf::Parse(text, file.string());
  load.messages.insert(load.messages.end(), load.conf.Messages().begin(), load.conf.Messages().end());
  return load;
}

TIoStatus WriteProgramConf(const std::filesystem::path& file, const TProgramConf& conf) {
  if (file.empty()) return TIoStatus::Failure(ENOENT, "galvotrace.conf");
  // The directory is made only where the write may go: a link another user
  // planted on its way is refused before anything is made through it.
  if (file.has_parent_path()) {
    const TWriteTarget directory = MakeWriteDirectory(file.parent_path());
    if (!directory.refusal.ok()) return directory.refusal;
  }
  const std::string text = conf.Text();
  return WriteFileSafely(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace galvo
