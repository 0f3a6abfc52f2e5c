#include "platform/web/local_storage_text_store.h"

#include "platform/web/local_storage.h"

namespace halka::platform::web {
namespace {

constexpr int kAsideNames = 9;

}  // namespace

LocalStorageTextStore::LocalStorageTextStore(std::string key, std::string what)
    : key_(std::move(key)), what_(std::move(what)) {
  std::string text = storageItem(key_).value_or(std::string());
  const bool whole = text.size() <= TextStore::kMaxBytes;
  if (!whole) text.resize(TextStore::kMaxBytes);
  setRead(std::move(text), whole);
}

TextStore::Aside LocalStorageTextStore::putAside() {
  const std::optional<std::string> item = storageItem(key_);
  if (!item) return {};
  for (int n = 1; n <= kAsideNames; ++n) {
    const std::string aside = key_ + ".unreadable" + (n > 1 ? "." + std::to_string(n) : "");
    if (storageItem(aside)) continue;
    if (!setStorageItem(aside, *item)) break;
    return {true, what_ + " in the browser's storage could not be read whole: kept as " + aside};
  }
  return {false, what_ +
                     " in the browser's storage could not be read whole nor kept aside: it "
                     "is left as it is, and this run's changes are kept in memory only"};
}

std::optional<std::string> LocalStorageTextStore::persist(const std::string& text) {
  const bool kept = text.empty() ? removeStorageItem(key_) : setStorageItem(key_, text);
  if (kept) return std::nullopt;
  return what_ + " not saved in the browser's storage";
}

}  // namespace halka::platform::web
