// Kept documents: small texts the game keeps between runs apart from the settings store (the
// player's records, the unfinished board), each whole, in a format of the game's own.
//
// A front end gives the host one store per document: a FileTextStore on the desktop and in the
// headless driver when given a file, a store over one localStorage item on the web, a
// MemoryTextStore otherwise. The host connects the warning handler to the warning log and hands
// the stores to the game through the Application. A store reads its document once, when it is
// created; from then on text() answers from memory, and write() replaces the whole document and
// keeps it (on disk through replaceFile of atomic_file.h: the old document or the new one, never
// a mixture, whenever the process is killed). The empty text is no document.
//
// A write is safe from a killed process when it returns, and from a power failure once sync() has
// run: a file store flushes to disk there, not in every write, since a board rewritten at every
// mark would otherwise wait for the disk at every mark. The application syncs its documents at
// most once a second while writes keep coming, and whenever the scene is left or the run may end
// (Application::suspend); a store also syncs when it is destroyed.
//
// A write that fails (a full disk, a read-only or unusable place, a browser that refuses storage)
// keeps the text in memory, so the running game carries on, and says so once through the handler:
// the first failure after a good write (or after the start) is reported, the failures that follow
// it are not, until a write succeeds again.
//
// A document is never lost to a write that replaces what could not be read. Where the store found
// more than it could read (a file too large or unreadable: readWhole() false), or the game found
// lines it could not take (keepAside()), the document as it lies in its place is kept beside it
// before the next write replaces it: a file "<name>.unreadable" next to it (".unreadable.2" … when
// that name is taken), on the web an item of its own; the warning log says where. When it cannot
// be kept aside, nothing is written to the place for the rest of the run. A document of a newer
// version of the game is left as it is (holdWrites(): what is written is kept in memory only).
// Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halka::platform {

class TextStore {
 public:
  using WarningHandler = std::function<void(const std::string& message)>;

  // The most bytes of a document that are read. Real documents are a few kilobytes; the bound
  // only matters for a damaged or hostile one, whose rest is then ignored.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;

  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;
  virtual ~TextStore() = default;

  // The document as read when the store was created, or as last written.
  const std::string& text() const { return text_; }
  // Replaces the document with `text` (the empty text removes it).
  void write(std::string_view text);
  // Makes what was written safe from a power failure; nothing when it already is.
  void sync();
  // Whether something written is not yet safe from a power failure.
  bool unsynced() const { return unsynced_; }
  // Whether the most recent write (or sync) failed; the next good write clears it.
  bool lastWriteFailed() const { return failing_; }
  void setWarningHandler(WarningHandler handler) { warn_ = std::move(handler); }

  // Whether the place held nothing the store could not read when it was created.
  bool readWhole() const { return readWhole_; }
  // Keeps the document in its place beside it before the next write (see the top of this file).
  // A store that did not read its document whole does so by itself.
  void keepAside() { asidePending_ = true; }
  // Leaves the place as it is for the rest of the run: what is written is kept in memory only.
  void holdWrites() { holding_ = true; }
  bool holdingWrites() const { return holding_; }

 protected:
  explicit TextStore(std::string initial = {}) : text_(std::move(initial)) {}
  // What a store that reads its place in its constructor read there, and whether that was all.
  void setRead(std::string text, bool whole) {
    text_ = std::move(text);
    readWhole_ = whole;
    asidePending_ = !whole;
  }
  // What keeping the document aside did: whether it is safe (kept, or there was nothing to keep),
  // and a line for the warning log (where it went, or why it could not go), empty when nothing
  // was there.
  struct Aside {
    bool safe = true;
    std::string message;
  };
  // Keeps the document in its place beside it, never over anything. A store without a place of
  // its own keeps nothing.
  virtual Aside putAside() { return {}; }
  // Keeps `text` wherever the store keeps it, at least as safely as a killed process needs.
  // Returns why it could not, worded for the warning log, or nothing on success.
  virtual std::optional<std::string> persist(const std::string& text) = 0;
  // Makes the last text persisted safe from a power failure, when persist() leaves that for later;
  // returns why it could not, or nothing.
  virtual std::optional<std::string> makeDurable() { return std::nullopt; }

 private:
  void report(const std::optional<std::string>& failure);

  std::string text_;
  WarningHandler warn_;
  bool failing_ = false;
  bool unsynced_ = false;
  bool readWhole_ = true;
  bool asidePending_ = false;
  bool holding_ = false;
};

// For tests, and for a run that keeps nothing: the document lives as long as the store, and what
// is kept aside beside it.
class MemoryTextStore final : public TextStore {
 public:
  explicit MemoryTextStore(std::string initial = {}) : TextStore(std::move(initial)) {}
  // The document as it lies in its place (what text() was when last persisted), and the documents
  // kept aside, oldest first.
  const std::string& kept() const { return kept_; }
  const std::vector<std::string>& keptAside() const { return aside_; }

 private:
  std::optional<std::string> persist(const std::string& text) override {
    kept_ = text;
    return std::nullopt;
  }
  Aside putAside() override {
    if (kept_.empty()) return {};
    aside_.push_back(kept_);
    return {true, "the document as it was is kept aside in memory"};
  }

  std::string kept_ = text();
  std::vector<std::string> aside_;
};

// A document in a file of its own. The constructor reads at most kMaxBytes of the file (a missing
// file, a directory or a FIFO reads as no document; a larger or unreadable file is not read whole)
// and removes the temporary files that killed writers left next to it; it creates nothing until
// the first write, which creates missing parent folders. `what` names the document in warnings
// ("records not saved to …"). At the empty path every write fails.
class FileTextStore final : public TextStore {
 public:
  FileTextStore(std::filesystem::path path, std::string what);
  ~FileTextStore() override;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::optional<std::string> persist(const std::string& text) override;
  std::optional<std::string> makeDurable() override;
  Aside putAside() override;

  std::filesystem::path path_;
  std::string what_;
};

}  // namespace halka::platform
