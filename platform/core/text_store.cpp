#include "platform/core/text_store.h"

#include <utility>

#include "platform/core/atomic_file.h"

namespace halka::platform {

void TextStore::write(std::string_view text) {
  text_ = text;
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
  if (failure && !failing_ && warn_) warn_(*failure);
  failing_ = failure.has_value();
}

namespace {

std::string readAndTidy(const std::filesystem::path& path) {
  std::string text = readFileHead(path, TextStore::kMaxBytes);
  removeStaleTemporaries(path);
  return text;
}

}  // namespace

FileTextStore::FileTextStore(std::filesystem::path path, std::string what)
    : TextStore(readAndTidy(path)), path_(std::move(path)), what_(std::move(what)) {}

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
