#include "platform/core/file_settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace halka::platform {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t, std::less<>>;

constexpr std::string_view kHeaderPrefix = "halka-settings ";
constexpr std::string_view kHeader = "halka-settings 1\n";

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now so the caller sees the error: on some file systems a failed close is the first
  // sign that the data never reached the disk.
  bool close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 || errno == EINTR;
  }

 private:
  int fd_;
};

std::string errnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

bool isKeyByteAsIs(unsigned char byte) {
  return byte >= '!' && byte <= '~' && byte != '\\';
}

void appendEscapedKey(std::string& out, std::string_view key) {
  constexpr std::string_view kHex = "0123456789abcdef";
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (isKeyByteAsIs(byte)) {
      out += c;
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
}

std::optional<std::string> unescapeKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (isKeyByteAsIs(byte)) {
      key += text[i];
      continue;
    }
    if (byte != '\\' || i + 1 >= text.size()) return std::nullopt;
    const char kind = text[++i];
    if (kind == '\\') {
      key += '\\';
      continue;
    }
    if (kind != 'x' || text.size() - i < 3) return std::nullopt;
    const char* digits = text.data() + i + 1;
    unsigned char decoded = 0;
    const auto [end, error] = std::from_chars(digits, digits + 2, decoded, 16);
    if (error != std::errc() || end != digits + 2) return std::nullopt;
    key += static_cast<char>(decoded);
    i += 2;
  }
  return key;
}

std::optional<std::int32_t> parseValue(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

void parseLine(std::string_view line, Values& values) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return;
  std::optional<std::string> key = unescapeKey(line.substr(0, space));
  const std::optional<std::int32_t> value = parseValue(line.substr(space + 1));
  if (key && value) values.insert_or_assign(std::move(*key), *value);
}

Values parse(std::string_view text) {
  Values values;
  bool firstLine = true;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const bool isHeader = firstLine && line.starts_with(kHeaderPrefix);
    firstLine = false;
    if (!isHeader) parseLine(line, values);
  }
  return values;
}

std::string format(const Values& values) {
  std::string out(kHeader);
  for (const auto& [key, value] : values) {
    appendEscapedKey(out, key);
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out += ' ';
    out.append(digits.data(), result.ptr);
    out += '\n';
  }
  return out;
}

// At most kMaxFileBytes of `path`, or nothing when it is not a readable regular file.
std::string readHead(const fs::path& path) {
  if (path.empty()) return {};
  // O_NONBLOCK so that a FIFO at the path cannot hang the game's start waiting for a writer.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return {};
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {};

  std::string content;
  constexpr auto kMax = static_cast<off_t>(FileSettingsStore::kMaxFileBytes);
  content.reserve(static_cast<std::size_t>(std::clamp<off_t>(status.st_size, 0, kMax)));
  std::array<char, 64 * 1024> chunk{};
  while (content.size() < FileSettingsStore::kMaxFileBytes) {
    const std::size_t wanted =
        std::min(chunk.size(), FileSettingsStore::kMaxFileBytes - content.size());
    const ssize_t got = ::read(fd.get(), chunk.data(), wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {};
    if (got == 0) break;
    content.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return content;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Replaces `path` with `content` so that no reader, and no crash, ever sees a partial file.
// Returns why it failed, or nothing on success.
std::optional<std::string> replaceFile(const fs::path& path, std::string_view content) {
  if (path.empty()) return "settings not saved: there is no settings file location";
  const std::string where = " " + path.string() + ": ";
  if (!path.has_filename()) return "settings not saved to" + where + "not a file name";

  const fs::path dir = path.parent_path();
  std::error_code error;
  if (!dir.empty()) fs::create_directories(dir, error);
  if (error) {
    return "settings not saved to" + where + "cannot create its folder: " + error.message();
  }

  fs::path temporary = path;
  temporary += ".tmp." + std::to_string(::getpid());
  {
    // O_TRUNC rather than O_EXCL: a leftover with this name can only come from a dead process that
    // had our pid, so reusing it is safe and keeps stray files from piling up.
    UniqueFd out(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!out.valid()) return "settings not saved to" + where + errnoText();
    const bool written = writeAll(out.get(), content) && ::fsync(out.get()) == 0 && out.close();
    if (!written) {
      std::string reason = errnoText();
      ::unlink(temporary.c_str());
      return "settings not saved to" + where + reason;
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    std::string reason = errnoText();
    ::unlink(temporary.c_str());
    return "settings not saved to" + where + reason;
  }
  // Without this the rename itself may be lost on power failure, bringing back the old file.
  const UniqueFd folder(
      ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid() || ::fsync(folder.get()) != 0) {
    return "settings written to" + where + "but not yet safe on disk: " + errnoText();
  }
  return std::nullopt;
}

std::optional<fs::path> absoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  fs::path dir(value);
  if (!dir.is_absolute()) return std::nullopt;
  return dir;
}

}  // namespace

fs::path defaultSettingsPath() {
  if (auto config = absoluteFromEnvironment("XDG_CONFIG_HOME")) {
    return *config / "halka" / "settings";
  }
  if (auto home = absoluteFromEnvironment("HOME")) return *home / ".config" / "halka" / "settings";
  return {};
}

FileSettingsStore::FileSettingsStore(fs::path path)
    : path_(std::move(path)), values_(parse(readHead(path_))) {}

std::optional<std::int32_t> FileSettingsStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void FileSettingsStore::setInt(std::string_view key, std::int32_t value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  save();
}

void FileSettingsStore::deleteAll() {
  values_.clear();
  save();
}

std::map<std::string, std::int32_t> FileSettingsStore::entries() const {
  return {values_.begin(), values_.end()};
}

void FileSettingsStore::setWriteFailureHandler(WriteFailureHandler handler) {
  onWriteFailure_ = std::move(handler);
}

void FileSettingsStore::save() {
  const std::optional<std::string> failure = replaceFile(path_, format(values_));
  lastWriteFailed_ = failure.has_value();
  if (failure && onWriteFailure_) onWriteFailure_(*failure);
}

}  // namespace halka::platform
