// Reading a program's command line: `--flag` switches and `--option VALUE` pairs in any order,
// whole numbers and WIDTHxHEIGHT sizes. The host's option reader (platform/host/options.h) is
// built on it.
#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/ui/types.h"

namespace halka::platform {

template <typename Int>
bool parseInteger(std::string_view text, Int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// How much of an offending word a message repeats.
inline constexpr std::size_t kQuotedBytes = 80;

// A word from the user in single quotes, for a message: at most its first kQuotedBytes bytes, with
// every byte outside printable ASCII, and the backslash, written as \xHH, so that a huge or hostile
// word still gives one short line that cannot drive the terminal. A cut word ends in "..." and
// its length.
inline std::string inQuotes(std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string out = "'";
  for (const char c : text.substr(0, kQuotedBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= ' ' && byte <= '~' && byte != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  out += '\'';
  if (text.size() > kQuotedBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

// "1080x1920" with both sides from 1 to maxSide.
inline std::optional<ScreenSize> parseSize(std::string_view text, int maxSide) {
  const std::size_t x = text.find('x');
  int width = 0, height = 0;
  if (x == std::string_view::npos || !parseInteger(text.substr(0, x), width) ||
      !parseInteger(text.substr(x + 1), height) || width < 1 || height < 1 || width > maxSide ||
      height > maxSide) {
    return std::nullopt;
  }
  return ScreenSize{width, height};
}

// Walks the arguments, handing each flag (with an empty value) and each option with its value to
// `take`, which returns false after setting `error` when it refuses one. Fails on an argument that
// is neither, and on an option whose value is missing or looks like another option (a value the
// user forgot to give).
inline bool readOptions(std::span<const std::string_view> args,
                        std::span<const std::string_view> flags,
                        std::span<const std::string_view> valued,
                        const std::function<bool(std::string_view, std::string_view)>& take,
                        std::string& error) {
  const auto among = [](std::span<const std::string_view> names, std::string_view arg) {
    for (std::string_view name : names) {
      if (name == arg) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (among(flags, arg)) {
      if (!take(arg, {})) return false;
      continue;
    }
    if (!among(valued, arg)) {
      error = (arg.starts_with("-") ? "unknown option " : "unexpected argument ") + inQuotes(arg);
      return false;
    }
    if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--")) {
      error = "option " + std::string(arg) + " needs a value";
      return false;
    }
    if (!take(arg, args[++i])) return false;
  }
  return true;
}

}  // namespace halka::platform
