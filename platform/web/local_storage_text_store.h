// A kept document of the browser build (text_store.h): one localStorage item of its own, under a
// key that no setting uses ("halka-records", "halka-board"), holding the document's text.
//
// The item is read once, when the store is created (at most TextStore::kMaxBytes of it); each
// write sets it, and the empty document removes it. localStorage writes are synchronous, so a
// document is kept when write() returns. When the browser refuses storage (disabled, full), the
// text stays in memory and the failure goes to the warning handler. An item kept aside goes to
// an item of its own beside it ("halka-records.unreadable", ".unreadable.2" … when that is taken).
// Main thread only.
#pragma once

#include <string>

#include "platform/core/text_store.h"

namespace halka::platform::web {

inline constexpr const char* kRecordsKey = "halka-records";
inline constexpr const char* kBoardKey = "halka-board";

class LocalStorageTextStore final : public TextStore {
 public:
  // `what` names the document in warnings ("records not saved in the browser's storage").
  LocalStorageTextStore(std::string key, std::string what);

 private:
  std::optional<std::string> persist(const std::string& text) override;
  Aside putAside() override;

  std::string key_;
  std::string what_;
};

}  // namespace halka::platform::web
