/*
 * Writes JSON key by key, in a single pass, to either a std::ostream or TextOut, a string with the
 * same few operations. Names and texts go through jsonString and floats through jsonNumber, so
 * escaping and number format are each settled in one place. stateDump reads the application afresh
 * on each call and stores nothing. MirrorFeed::next compares the screen with the one it last sent,
 * saves the new one and then writes the line; announcements collect in said_ through the sink
 * between calls and are emptied once written.
 */
#include "platform/host/state_dump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/core/accessibility.h"
#include "platform/core/hit_test.h"
#include "platform/ui/layout.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace halka::platform::host {
namespace {

#if defined(__EMSCRIPTEN__)
// Emscripten's C++ library has no floating-point to_chars, and its printf and strtod would be a
// tenth of the program: the browser writes the number, in the fewest significant digits that read
// back as the same float, as "%g" writes it (ties to even, found in the exact expansion that
// toExponential gives). Returns the length written.
// clang-format off
EM_JS(int, browserNumber, (double value, char* out, int size), {
  var magnitude = Math.abs(value);
  var exact = magnitude.toExponential(99);
  var exactDigits = exact.slice(0, exact.indexOf("e")).replace(".", "");
  var precision = 0;
  var digits;
  var exponent;
  var readsBack = false;
  while (precision < 9 && !readsBack) {
    // Nine significant digits identify a float, so the loop ends by then at the latest. 0.1f stops
    // after one pass, since "1e-1" already rounds to the same float.
    precision++;
    var written = magnitude.toExponential(precision - 1);
    var at = written.indexOf("e");
    digits = written.slice(0, at).replace(".", "");
    exponent = Number(written.slice(at + 1));
    // toExponential rounds a tie up, "%g" to even.
    var tie = exactDigits.charAt(precision) === "5";
    // A tie is a 5 right after the kept digits with nothing but zeros behind it in the exact
    // expansion.
    for (var k = precision + 1; tie && k < exactDigits.length; k++) {
      tie = exactDigits.charAt(k) === "0";
    }
    // An odd last digit here was rounded up from an even one, so the exact digits are cut instead.
    // For 2.5 at one digit "3" becomes "2"; that does not read back, and the next pass finds
    // "2.5".
    if (tie && Number(digits.charAt(precision - 1)) % 2 === 1) {
      digits = exactDigits.slice(0, precision);
      exponent = Number(exact.slice(exact.indexOf("e") + 1));
    }
    var number = digits.charAt(0) + "." + digits.slice(1) + "0e" + exponent;
    readsBack = Math.fround(Number(number)) === magnitude;
  }
  var trimmed = function(run) {
    var end = run.length;
    while (end > 0 && run.charAt(end - 1) === "0") end--;
    return run.slice(0, end);
  };
  var text;
  if (exponent < -4 || exponent >= precision) {
    // 100 reads back from one digit, so its exponent 2 is not below the precision 1 and it becomes
    // "1e+02": no point without a fraction, and at least two exponent digits.
    var rest = trimmed(digits.slice(1));
    var power = String(Math.abs(exponent));
    text = digits.charAt(0) + (rest ? "." + rest : "") + "e" + (exponent < 0 ? "-" : "+") +
           (power.length < 2 ? "0" : "") + power;
  } else if (exponent >= 0) {
    // The exponent is below the precision here, so the digits cover the whole part: "125" with
    // exponent 1 gives "12" and ".5".
    var fraction = trimmed(digits.slice(exponent + 1));
    text = digits.slice(0, exponent + 1) + (fraction ? "." + fraction : "");
  } else {
    // The zeros between the point and the first digit number one less than the negated exponent:
    // "5" with exponent -2 gives "0.05".
    text = "0." + "0".repeat(-exponent - 1) + trimmed(digits);
  }
  if (value < 0 || Object.is(value, -0)) text = "-" + text;
  stringToUTF8(text, out, size);
  return lengthBytesUTF8(text);
});
// clang-format on
#endif

// The dump is written through a template so that a program without iostreams (the browser build,
// where they are a third of the code) can have it as a string.
template <typename Out>
void jsonString(Out& out, std::string_view text);
// Both writers must be declared before the templates that call them: with a std::ostream as Out,
// argument-dependent lookup searches only std and would not find them later.
template <typename Out>
void jsonNumber(Out& out, float value);

// Covers just the stream operations the templates use. It has no overload for floats, and one
// passed to << would convert to char, so floats must take jsonNumber.
struct TextOut {
  std::string text;
  TextOut& operator<<(char c) {
    text += c;
    return *this;
  }
  TextOut& operator<<(std::string_view run) {
    text += run;
    return *this;
  }
  TextOut& operator<<(const char* run) { return *this << std::string_view(run); }
  // A plain char still picks the overload above, but an unsigned char lands here and is written as
  // a number.
  template <std::integral T>
  TextOut& operator<<(T value) {
    text += std::to_string(value);
    return *this;
  }
  void write(const char* data, std::size_t size) { text.append(data, size); }
};

// True for 0x80 to 0xBF, the bytes whose top two bits are 10.
bool continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence that starts at text[i], or 0 when none does. Overlong
// forms, surrogates and code points past U+10FFFF are not valid.
std::size_t utf8Length(std::string_view text, std::size_t i) {
  // i must be below text.size(), as the lead byte is read at once; later bytes are read only after
  // `left` shows they exist.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = byte(0);
  const std::size_t left = text.size() - i;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(byte(1)) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !continuation(byte(1)) || !continuation(byte(2))) return 0;
    // After 0xE0 a second byte below 0xA0 would encode less than U+0800, which fits in two bytes;
    // after 0xED one above 0x9F would reach the surrogates from U+D800.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !continuation(byte(1)) || !continuation(byte(2)) || !continuation(byte(3))) {
      return 0;
    }
    // The same limits for four bytes: 0xF0 below 0x90 stays under U+10000, and 0xF4 above 0x8F
    // goes past U+10FFFF.
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return 4;
  }
  return 0;
}

// A bool sent to the output directly would come out as 1 or 0, hence the words.
template <typename Out>
void writeBool(Out& out, bool value) {
  out << (value ? "true" : "false");
}

template <typename Out>
void writeKey(Out& out, std::string_view key) {
  jsonString(out, key);
  out << ':';
}

// Four numbers as a JSON array: a colour's r, g, b, a or a rectangle's x, y, w, h.
template <typename Out>
void writeFour(Out& out, float a, float b, float c, float d) {
  out << '[';
  jsonNumber(out, a);
  for (const float v : {b, c, d}) {
    out << ',';
    jsonNumber(out, v);
  }
  out << ']';
}

// Callers put the result between quotes without escaping it, so a role's name must hold no
// character that JSON escapes.
const char* roleName(Role role) {
  switch (role) {
    case Role::Heading:
      return "heading";
    case Role::Text:
      return "text";
    case Role::Button:
      return "button";
    case Role::Grid:
      return "grid";
    case Role::Cell:
      return "cell";
  }
  return "";
}

template <typename Out>
void writeObject(Out& out, const GameObject& o, const LayoutTransform& layout) {
  out << '{';
  writeKey(out, "name");
  jsonString(out, o.name());
  out << ',';
  writeKey(out, "active");
  writeBool(out, o.activeInHierarchy());
  out << ',';
  writeKey(out, "rect");
  const Rect screen = layout.toScreen(o.rect());
  writeFour(out, screen.x, screen.y, screen.w, screen.h);
  if (const Image* image = o.image()) {
    out << ',';
    writeKey(out, "sprite");
    if (image->sprite()) {
      jsonString(out, image->sprite()->name());
    } else {
      out << "null";
    }
  }
  // An object with both parts reports the text field's text, while the color below still comes
  // from its label.
  if (o.textField() || o.label()) {
    out << ',';
    writeKey(out, "text");
    jsonString(out, o.textField() ? o.textField()->text() : o.label()->text());
  }
  if (const Label* label = o.label()) {
    out << ',';
    writeKey(out, "color");
    const Color c = label->color();
    writeFour(out, c.r, c.g, c.b, c.a);
  }
  if (o.button() || o.textField()) {
    out << ',';
    writeKey(out, "interactable");
    writeBool(out, o.button() ? effectiveInteractable(o) : o.textField()->interactable());
  }
  if (o.error()) out << ",\"error\":true";
  if (const PanelGroup* group = o.panelGroup()) {
    out << ',';
    writeKey(out, "alpha");
    jsonNumber(out, group->alpha());
    out << ',';
    writeKey(out, "blocks");
    writeBool(out, group->blocksInput());
  }
  if (const Accessible* a = o.accessible()) {
    out << ",\"access\":{\"role\":\"" << roleName(a->role()) << "\",";
    writeKey(out, "name");
    jsonString(out, a->name());
    if (a->role() == Role::Cell) out << ",\"row\":" << a->row() << ",\"column\":" << a->column();
    out << '}';
  }
  out << '}';
}

template <typename Out>
void writeStrings(Out& out, const std::vector<std::string>& lines) {
  out << '[';
  bool first = true;
  for (const std::string& line : lines) {
    if (!first) out << ',';
    first = false;
    jsonString(out, line);
  }
  out << ']';
}

// One node of the mirror feed; `whole` adds what only a full screen sends.
template <typename Out>
void writeNode(Out& out, const AccessNode& node, bool whole, int rows, int columns) {
  out << '{';
  writeKey(out, "id");
  jsonString(out, node.object->name());
  out << ',';
  writeKey(out, "name");
  const Accessible* a = node.object->accessible();
  jsonString(out, a ? a->name() : node.object->name());
  out << ',';
  writeKey(out, "enabled");
  writeBool(out, node.enabled);
  if (whole) {
    out << ",\"role\":\"" << roleName(node.role) << '"';
    if (node.role == Role::Grid) out << ",\"rows\":" << rows << ",\"columns\":" << columns;
    if (node.role == Role::Cell) {
      // Row and column are read from the Accessible without a test, so a node with the role Cell
      // must have one.
      out << ",\"row\":" << a->row() << ",\"column\":" << a->column() << ",\"focusable\":";
      writeBool(out, focusable(*node.object));
    }
  }
  out << '}';
}

template <typename Out>
void writeAds(Out& out, const AdStats& s) {
  out << '{';
  writeKey(out, "interstitial");
  jsonString(out, s.interstitial);
  out << ",\"created\":" << s.created << ",\"destroyed\":" << s.destroyed
      << ",\"shown\":" << s.shown << ",\"requests\":" << s.requests << ',';
  writeKey(out, "banner");
  jsonString(out, s.banner);
  out << ",\"bannerLoads\":" << s.bannerLoads << '}';
}

template <typename Out>
void jsonString(Out& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out << '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Each branch moves i itself. A bad byte is replaced alone and reading resumes at the next
    // one, so a three-byte character cut after two bytes gives two replacements.
    const std::size_t length = utf8Length(text, i);
    if (length == 0) {
      out << "\\ufffd";
      ++i;
      continue;
    }
    if (length > 1) {
      out.write(text.data() + i, length);
      i += length;
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out << "\\\"";
        break;
      case '\\':
        out << "\\\\";
        break;
      case '\n':
        out << "\\n";
        break;
      case '\r':
        out << "\\r";
        break;
      case '\t':
        out << "\\t";
        break;
      case '\b':
        out << "\\b";
        break;
      case '\f':
        out << "\\f";
        break;
      default:
        if (c < 0x20) {
          out << "\\u00" << kHex[c >> 4] << kHex[c & 0xF];
        } else {
          // The cast matters for TextOut, which would otherwise write the character's code as a
          // number.
          out << static_cast<char>(c);
        }
    }
  }
  out << '"';
}

template <typename Out>
void jsonNumber(Out& out, float value) {
  if (!std::isfinite(value)) {
    out << "null";
    return;
  }
  // A sign, nine digits, a point and an exponent such as e-38 make fifteen characters, so the
  // conversion's result needs no check for lack of room.
  char digits[32];
#if defined(__EMSCRIPTEN__)
  const int length = browserNumber(static_cast<double>(value), digits, sizeof digits);
  out.write(digits, static_cast<std::size_t>(length));
#else
  const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
  // to_chars adds no terminating zero, so the length comes from the end pointer.
  out.write(digits, static_cast<std::size_t>(result.ptr - digits));
#endif
}

template <typename Out>
void stateDump(Out& out, Application& app, const AdProvider& ads) {
  const Scene* scene = app.scene();
  out << '{';
  writeKey(out, "scene");
  if (scene) {
    jsonString(out, scene->name());
  } else {
    out << "null";
  }
  out << ",\"frame\":" << app.frameIndex() << ',';
  writeKey(out, "time");
  jsonNumber(out, app.time());
  out << ',';
  writeKey(out, "quit");
  writeBool(out, app.quitRequested());

  out << ",\"settings\":{";
  bool first = true;
  // Keys are escaped like any text, but the value is written bare and so must be a JSON value as
  // it stands.
  for (const auto& [key, value] : app.settings().entries()) {
    if (!first) out << ',';
    first = false;
    writeKey(out, key);
    out << value;
  }
  out << "},";
  writeKey(out, "theme");
  const Theme& theme = app.theme();
  // Compares the palette itself, not the choice, so one that equals neither table is "custom"
  // whatever the choice says.
  jsonString(out, theme == kLightTheme ? "light" : theme == kDarkTheme ? "dark" : "custom");
  out << ',';
  writeKey(out, "themeChoice");
  jsonString(out, themeChoiceName(app.themeChoice()));
  out << ',';
  writeKey(out, "lang");
  jsonString(out, languageCode(app.language()));
  out << ',';
  writeKey(out, "langChoice");
  jsonString(out, languageChoiceName(app.languageChoice()));
  out << ',';
  writeKey(out, "reducedMotion");
  writeBool(out, app.reducedMotion());
  out << ',';
  writeKey(out, "today");
  jsonString(out, isoDate(app.today()));
  out << ",\"shared\":";
  writeStrings(out, app.shared());
  out << ",\"log\":";
  writeStrings(out, app.log().lines());
  out << ",\"particles\":{\"live\":" << app.particles().live().size()
      << ",\"created\":" << app.particles().created() << "},\"ads\":";
  writeAds(out, ads.stats());
  out << ',';
  writeKey(out, "focus");
  const GameObject* focus = scene ? effectiveFocus(*scene) : nullptr;
  if (focus) {
    jsonString(out, focus->name());
  } else {
    out << "null";
  }
  out << ',';
  writeKey(out, "focusShown");
  writeBool(out, app.focusShown());
  out << ',';
  writeKey(out, "announced");
  writeStrings(out, app.announcements().lines());
  for (const auto& [name, report] : app.stateReports()) {
    out << ',';
    writeKey(out, name);
    // The report goes out unquoted, so it has to return a complete JSON value; a bare word would
    // break the whole line.
    out << report();
  }

  out << ",\"objects\":[";
  if (scene) {
    const LayoutTransform layout = app.layout();
    first = true;
    for (const auto& object : scene->objects()) {
      if (!first) out << ',';
      first = false;
      writeObject(out, *object, layout);
    }
  }
  out << "]}";
}

}  // namespace

void writeJsonString(std::ostream& out, std::string_view text) {
  jsonString(out, text);
}

void writeJsonNumber(std::ostream& out, float value) {
  jsonNumber(out, value);
}

void writeStateDump(std::ostream& out, Application& app, const AdProvider& ads) {
  stateDump(out, app, ads);
}

std::string stateDumpText(Application& app, const AdProvider& ads) {
  TextOut out;
  stateDump(out, app, ads);
  // The move is needed because a member of a local object is otherwise copied on return.
  return std::move(out.text);
}

// The sink holds `this`, so the feed must stay at one address, and the application must outlive it
// for the destructor to take the sink back.
MirrorFeed::MirrorFeed(Host& host) : host_(&host), app_(&host.app()) {
  app_->announcements().setSink([this](const std::string& line) { said_.push_back(line); });
}

// Without this the next announcement would call into a destroyed feed.
MirrorFeed::~MirrorFeed() {
  app_->announcements().setSink({});
}

std::string MirrorFeed::next(const AdProvider& ads) {
  const Scene* scene = app_->scene();
  const bool interstitial = ads.interstitialOnScreen();
  const bool closable = interstitial && ads.drawnByHost();
  // Made only while an interstitial is on screen: the texts of the language in force.
  const FrontEndTexts texts = interstitial ? host_->texts() : FrontEndTexts{};
  // Said once, on the first call that finds the interstitial, after any announcements already
  // waiting.
  if (interstitial && !interstitial_) {
    said_.push_back(closable ? texts.advertClosable : texts.advert);
  }
  // The description is made again only when what it is made from changed; otherwise only the
  // names can have, and their revisions tell.
  nextState_.clear();
  if (scene && !interstitial) describedState(*scene, nextState_);
  // The load count is compared too because a new scene's objects may lie at the old ones'
  // addresses. A load therefore rebuilds nodes_ before its old pointers are followed.
  const bool sameScreen =
      started_ && app_->loads() == loads_ && interstitial == interstitial_ && closable == closable_;
  std::string focus = focus_;
  if (!sameScreen || nextState_ != state_) {
    nodes_.clear();
    if (scene && !interstitial) nodes_ = describe(*scene);
    const GameObject* focusObject = scene && !interstitial ? effectiveFocus(*scene) : nullptr;
    focus = closable ? "#close" : focusObject ? focusObject->name() : "";
    // Swapping keeps both buffers' memory for the next frame's comparison.
    std::swap(state_, nextState_);
  }
  const std::vector<AccessNode>& nodes = nodes_;

  std::vector<Seen> seen;
  seen.reserve(nodes.size());
  for (const AccessNode& node : nodes) {
    const Accessible* a = node.object->accessible();
    // The revision stands for the name, so a changed name is noticed without keeping a copy of the
    // text.
    seen.push_back({node.object, a ? a->revision() : 0, node.enabled});
  }
  // A rebuilt description alone does not force a full screen: if the same objects come in the same
  // order, only the changed nodes are sent.
  bool whole = !sameScreen || seen.size() != seen_.size();
  for (std::size_t i = 0; !whole && i < seen.size(); ++i) {
    whole = seen[i].object != seen_[i].object;
  }
  std::vector<std::size_t> changed;
  if (!whole) {
    for (std::size_t i = 0; i < seen.size(); ++i) {
      if (!(seen[i] == seen_[i])) changed.push_back(i);
    }
    // A moved focus or a waiting announcement is enough for a line, which then has an empty node
    // list and "full" false.
    if (changed.empty() && focus == focus_ && said_.empty()) return {};
  }
  started_ = true;
  loads_ = app_->loads();
  interstitial_ = interstitial;
  closable_ = closable;
  seen_ = std::move(seen);
  focus_ = focus;

  TextOut out;
  out << "{\"full\":";
  writeBool(out, whole);
  out << ",\"nodes\":[";
  // nodes_ is empty while an interstitial is up, so these entries stand alone and need no comma
  // towards the nodes written below.
  if (interstitial && whole) {
    out << "{\"id\":\"#advert\",\"role\":\"heading\",\"name\":";
    jsonString(out, texts.advertName);
    out << ",\"enabled\":false}";
    if (closable) {
      out << ",{\"id\":\"#close\",\"role\":\"button\",\"name\":";
      jsonString(out, texts.advertClose);
      out << ",\"enabled\":true}";
    }
  }
  bool first = true;
  const auto write = [&](std::size_t i, int rows, int columns) {
    if (!first) out << ',';
    first = false;
    writeNode(out, nodes[i], whole, rows, columns);
  };
  if (whole) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      int rows = 0, columns = 0;
      if (nodes[i].role == Role::Grid) {
        // The grid's size comes from the cells directly after it, whose indices start at zero: a
        // last cell at row 8, column 8 gives 9 by 9. A grid without cells gets 0 by 0.
        for (std::size_t k = i + 1; k < nodes.size() && nodes[k].role == Role::Cell; ++k) {
          const Accessible* cell = nodes[k].object->accessible();
          rows = std::max(rows, cell->row() + 1);
          columns = std::max(columns, cell->column() + 1);
        }
      }
      write(i, rows, columns);
    }
  } else {
    // Sizes are written only for a full screen, so the zeros never reach the output.
    for (const std::size_t i : changed) write(i, 0, 0);
  }
  out << "],\"focus\":";
  if (focus.empty()) {
    out << "null";
  } else {
    jsonString(out, focus);
  }
  out << ",\"say\":";
  writeStrings(out, said_);
  out << '}';
  // Cleared only after being written; the early return above requires an empty list, so no
  // announcement is dropped.
  said_.clear();
  return std::move(out.text);
}

}  // namespace halka::platform::host
