#include "platform/core/text_store.h"

#include <utility>

#include "platform/core/atomic_file.h"

namespace halka::platform {

void TextStore::write(std::string_view text) {
  text_ = text;
  if (asidePending_ && !holding_) {
    asidePending_ = false;
    const Aside aside = putAside();
    holding_ = !aside.safe;
    failing_ = holding_;
    if (!aside.message.empty() && warn_) warn_(aside.message);
  }
  if (holding_) return;
  const std::optional<std::string> failure = persist(text_);
  unsynced_ = !failure;
  report(failure);
}

void TextStore::sync() {
  if (!unsynced_) return;
  unsynced_ = false;
  report(makeDurable());
}

void TextStore::report(const std::optional<std::string>& failure) {
  const bool told = failing_;
  failing_ = failure.has_value();
  if (failure && !told && warn_) warn_(*failure);
}

FileTextStore::FileTextStore(std::filesystem::path path, std::string what)
    : path_(std::move(path)), what_(std::move(what)) {
  bool whole = true;
  std::string text = readFileHead(path_, kMaxBytes, &whole);
  removeStaleTemporaries(path_);
  setRead(std::move(text), whole);
}

TextStore::Aside FileTextStore::putAside() {
  std::filesystem::path kept;
  if (const std::optional<std::string> failure = keepBeside(path_, ".unreadable", kept)) {
    return {false, what_ + " in " + path_.string() + " could not be read whole nor kept aside (" +
                       *failure +
                       "): it is left as it is, and this run's changes are kept in memory only"};
  }
  if (kept.empty()) return {};
  return {true,
          what_ + " in " + path_.string() + " could not be read whole: kept as " + kept.string()};
}

FileTextStore::~FileTextStore() {
  sync();
}

std::optional<std::string> FileTextStore::persist(const std::string& text) {
  return replaceFile(path_, text, what_, Sync::Later);
}

std::optional<std::string> FileTextStore::makeDurable() {
  return syncFile(path_, what_);
}

}  // namespace halka::platform
