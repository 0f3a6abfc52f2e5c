#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

namespace halka::platform {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

std::string readFileHead(const fs::path& path, std::size_t maxBytes, bool* whole) {
  bool ignored = true;
  bool& all = whole ? *whole : ignored;
  all = true;
  if (path.empty()) return {};
  // O_NONBLOCK so that a FIFO at the path cannot hang the game's start waiting for a writer.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    all = errno == ENOENT || errno == ENOTDIR;
    return {};
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) {
    all = false;
    return {};
  }
  if (!S_ISREG(status.st_mode)) return {};

  std::string content;
  const auto kMax = static_cast<off_t>(maxBytes);
  content.reserve(static_cast<std::size_t>(std::clamp<off_t>(status.st_size, 0, kMax)));
  std::array<char, 64 * 1024> chunk{};
  while (content.size() < maxBytes) {
    const std::size_t wanted = std::min(chunk.size(), maxBytes - content.size());
    const ssize_t got = ::read(fd.get(), chunk.data(), wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      all = false;
      return {};
    }
    if (got == 0) return content;
    content.append(chunk.data(), static_cast<std::size_t>(got));
  }
  // Full: whole only when nothing follows.
  char next = 0;
  ssize_t more = 0;
  do {
    more = ::read(fd.get(), &next, 1);
  } while (more < 0 && errno == EINTR);
  all = more == 0;
  return content;
}

std::optional<std::string> keepBeside(const fs::path& path, std::string_view suffix,
                                      fs::path& kept) {
  kept.clear();
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return errnoText();
  }
  // A link, a folder or a FIFO holds nothing that a write of the file would lose.
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  constexpr int kNames = 9;
  for (int n = 1; n <= kNames; ++n) {
    fs::path candidate = path;
    candidate += std::string(suffix) + (n > 1 ? "." + std::to_string(n) : std::string());
    if (::link(path.c_str(), candidate.c_str()) == 0) {
      kept = candidate;
      return std::nullopt;
    }
    if (errno == EEXIST) continue;
    std::error_code error;
    if (fs::copy_file(path, candidate, fs::copy_options::none, error)) {
      kept = candidate;
      return std::nullopt;
    }
    if (error == std::errc::file_exists) continue;
    return error.message();
  }
  return "every name beside it is taken";
}

namespace {

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

constexpr std::string_view kTemporaryInfix = ".tmp.";
constexpr std::size_t kNonceDigits = 16;
constexpr int kCreateAttempts = 16;

std::uint64_t unpredictableNumber() {
  std::uint64_t number = 0;
  if (::getrandom(&number, sizeof number, 0) == static_cast<ssize_t>(sizeof number)) return number;
  // Without the kernel's generator the name is merely unlikely to clash; O_EXCL still keeps the
  // write from going through anything planted there.
  static std::uint64_t counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^ static_cast<std::uint64_t>(now.tv_sec) ^
         (++counter << 44);
}

// A new file of its own next to `path`, "<name>.tmp.<pid>.<16 hex digits>", created exclusively so
// that nothing already at that name (a planted hard link or symbolic link) is ever written
// through. Sets `temporary` to its path; an invalid descriptor with errno set on failure.
UniqueFd createTemporary(const fs::path& path, fs::path& temporary) {
  constexpr std::string_view kHex = "0123456789abcdef";
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    std::string nonce(kNonceDigits, '0');
    std::uint64_t bits = unpredictableNumber();
    for (char& digit : nonce) {
      digit = kHex[bits & 0xf];
      bits >>= 4;
    }
    temporary = path;
    temporary += std::string(kTemporaryInfix) + std::to_string(::getpid()) + "." + nonce;
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return UniqueFd(fd);
  }
  return UniqueFd(-1);
}

// The writer's pid when `file` is one of the temporary files of the file `name`: the
// current "<name>.tmp.<pid>.<16 hex digits>" or the older "<name>.tmp.<pid>".
std::optional<pid_t> temporaryOwner(std::string_view file, std::string_view name) {
  if (!file.starts_with(name) || !file.substr(name.size()).starts_with(kTemporaryInfix)) {
    return std::nullopt;
  }
  std::string_view rest = file.substr(name.size() + kTemporaryInfix.size());
  const std::size_t dot = rest.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view nonce = rest.substr(dot + 1);
    const bool hex = nonce.size() == kNonceDigits &&
                     nonce.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    if (!hex) return std::nullopt;
    rest = rest.substr(0, dot);
  }
  pid_t pid = 0;
  const auto [stop, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (error != std::errc() || stop != rest.data() + rest.size() || pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

void removeStaleTemporaries(const fs::path& path) {
  if (!path.has_filename()) return;
  const std::string name = path.filename().string();
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code error;
  fs::directory_iterator entries(dir, error);
  for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
    const fs::path& file = entries->path();
    const std::optional<pid_t> owner = temporaryOwner(file.filename().string(), name);
    if (!owner) continue;
    const bool ownerGone = *owner == ::getpid() || (::kill(*owner, 0) != 0 && errno == ESRCH);
    // unlink never follows a link, and fails harmlessly on a folder.
    if (ownerGone) ::unlink(file.c_str());
  }
}

namespace {

// Flushes the folder `dir` (the current one when empty): without it the rename itself may be lost
// on power failure, bringing back the old file.
bool syncFolder(const fs::path& dir) {
  const UniqueFd folder(
      ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folder.valid() && ::fsync(folder.get()) == 0;
}

}  // namespace

std::optional<std::string> syncFile(const fs::path& path, std::string_view what) {
  const std::string where = " " + path.string() + ": ";
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!file.valid() || ::fsync(file.get()) != 0 || !syncFolder(path.parent_path())) {
    return std::string(what) + " written to" + where + "but not yet safe on disk: " + errnoText();
  }
  return std::nullopt;
}

std::optional<std::string> replaceFile(const fs::path& path, std::string_view content,
                                       std::string_view what, Sync sync) {
  const std::string w(what);
  if (path.empty()) return w + " not saved: there is no " + w + " file location";
  const std::string where = " " + path.string() + ": ";
  if (!path.has_filename()) return w + " not saved to" + where + "not a file name";

  const fs::path dir = path.parent_path();
  std::error_code error;
  if (!dir.empty()) fs::create_directories(dir, error);
  if (error) {
    return w + " not saved to" + where + "cannot create its folder: " + error.message();
  }

  fs::path temporary;
  {
    UniqueFd out = createTemporary(path, temporary);
    if (!out.valid()) return w + " not saved to" + where + errnoText();
    const bool written = writeAll(out.get(), content) &&
                         (sync == Sync::Later || ::fsync(out.get()) == 0) && out.close();
    if (!written) {
      std::string reason = errnoText();
      ::unlink(temporary.c_str());
      return w + " not saved to" + where + reason;
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    std::string reason = errnoText();
    ::unlink(temporary.c_str());
    return w + " not saved to" + where + reason;
  }
  if (sync == Sync::Now && !syncFolder(dir)) {
    return w + " written to" + where + "but not yet safe on disk: " + errnoText();
  }
  return std::nullopt;
}

}  // namespace halka::platform
