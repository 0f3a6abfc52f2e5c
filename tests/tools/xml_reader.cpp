// The XML reader of the picture tests: a recursive-descent parser over the whole text.
#include "tests/tools/xml_reader.h"

#include <cstdint>
#include <utility>

namespace halka::testing {
namespace {

// Reads the text with a single cursor, pos_. Each grammar method consumes its construct and moves
// the cursor on, or throws through fail(); document() is the only place that catches, so no method
// has to return an error status.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  XmlDocument document() {
    XmlDocument doc;
    try {
      // A UTF-8 byte order mark has to be skipped first, or the text would not start with the
      // declaration or the root element.
      if (starts("\xEF\xBB\xBF")) pos_ += 3;
      if (starts("<?xml")) processingInstruction();
      misc(true);
      if (!starts("<")) fail("no root element");
      doc.root = element();
      misc(false);
      // misc() stops at the first thing it does not know, so a second root element ends up here.
      if (pos_ != s_.size()) fail("content after the root element");
    } catch (const Error& e) {
      // The root is already set when the error lies after it.
      doc.root.reset();
      doc.error = e.what + " at offset " + std::to_string(e.at);
    }
    return doc;
  }

 private:
  struct Error {
    std::string what;
    std::size_t at;
  };

  [[noreturn]] void fail(std::string what) const { throw Error{std::move(what), pos_}; }

  bool starts(std::string_view p) const { return s_.substr(pos_).starts_with(p); }
  bool atEnd() const { return pos_ >= s_.size(); }
  // The '\0' at the end matches no name, quote or blank, so callers may peek without checking
  // first.
  char peek() const { return atEnd() ? '\0' : s_[pos_]; }

  void expect(std::string_view p) {
    if (!starts(p)) fail("expected \"" + std::string(p) + "\"");
    pos_ += p.size();
  }

  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  // Bytes from 0x80 up count as letters, so UTF-8 names pass undecoded; the cast is needed where
  // char is signed.
  static bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  static bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }

  bool skipSpace() {
    const std::size_t from = pos_;
    while (!atEnd() && isSpace(peek())) ++pos_;
    return pos_ != from;
  }

  std::string name() {
    if (!isNameStart(peek())) fail("expected a name");
    const std::size_t from = pos_;
    while (!atEnd() && isNameChar(peek())) ++pos_;
    return std::string(s_.substr(from, pos_ - from));
  }

  // Skips to just past `end`, failing when the text runs out first.
  void skipPast(std::string_view end, const char* what) {
    const std::size_t found = s_.find(end, pos_);
    if (found == std::string_view::npos) fail(std::string("unterminated ") + what);
    pos_ = found + end.size();
  }

  void comment() {
    expect("<!--");
    // XML forbids "--" inside a comment, so the first one found must already belong to the end
    // mark; otherwise expect() fails there.
    const std::size_t found = s_.find("--", pos_);
    if (found == std::string_view::npos) fail("unterminated comment");
    pos_ = found;
    expect("-->");
  }

  void processingInstruction() {
    expect("<?");
    name();
    skipPast("?>", "processing instruction");
  }

  // Comments, processing instructions and blanks outside the root; a DOCTYPE before it.
  void misc(bool beforeRoot) {
    while (true) {
      skipSpace();
      if (starts("<!--")) {
        comment();
      } else if (starts("<?")) {
        processingInstruction();
      } else if (beforeRoot && starts("<!DOCTYPE")) {
        const std::size_t end = s_.find('>', pos_);
        if (end == std::string_view::npos) fail("unterminated DOCTYPE");
        if (s_.substr(pos_, end - pos_).find('[') != std::string_view::npos)
          fail("DOCTYPE internal subsets are not read");
        pos_ = end + 1;
      } else {
        return;
      }
    }
  }

  // A reference after '&', resolved into `out`.
  void reference(std::string& out) {
    expect("&");
    const std::size_t end = s_.find(';', pos_);
    // The cap stops a stray '&' from pairing with a distant ';'. The reference #x10FFFF, with 8
    // characters, still fits.
    if (end == std::string_view::npos || end - pos_ > 10) fail("bad entity reference");
    const std::string_view ref = s_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (ref == "amp") return out.push_back('&');
    if (ref == "lt") return out.push_back('<');
    if (ref == "gt") return out.push_back('>');
    if (ref == "quot") return out.push_back('"');
    if (ref == "apos") return out.push_back('\'');
    if (ref.size() >= 2 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      if (digits.empty()) fail("bad character reference");
      std::uint32_t code = 0;
      for (char c : digits) {
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        if (hex && c >= 'a' && c <= 'f') v = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') v = c - 'A' + 10;
        // Tested before multiplying, so code never exceeds 0x10FFFF * 16 + 15, which fits 32 bits
        // however many digits follow. For #x41 the steps are 4, then 4 * 16 + 1 = 65.
        if (v < 0 || code > 0x10FFFF) fail("bad character reference");
        code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(v);
      }
      // The last digit may still have pushed the value out of range, as the loop tests only the
      // earlier results.
      if (code == 0 || code > 0x10FFFF) fail("bad character reference");
      // The tests only compare values; a placeholder keeps non-ASCII characters countable.
      out.push_back(code < 0x80 ? static_cast<char>(code) : '?');
      return;
    }
    fail("unknown entity &" + std::string(ref) + ";");
  }

  std::string attributeValue() {
    const char quote = peek();
    if (quote != '"' && quote != '\'') fail("attribute value without quotes");
    ++pos_;
    std::string value;
    while (true) {
      if (atEnd()) fail("unterminated attribute value");
      const char c = peek();
      if (c == quote) break;
      if (c == '<') fail("'<' in an attribute value");
      if (c == '&') {
        reference(value);
      } else {
        value.push_back(c);
        ++pos_;
      }
    }
    ++pos_;
    return value;
  }

  XmlElement element() {
    expect("<");
    XmlElement e;
    e.name = name();
    while (true) {
      // Blanks are optional before the closing bracket, but x="1"y="2" fails at y.
      const bool spaced = skipSpace();
      if (starts("/>")) {
        pos_ += 2;
        return e;
      }
      if (starts(">")) {
        ++pos_;
        break;
      }
      if (!spaced) fail("attributes must be separated by blanks");
      std::string key = name();
      skipSpace();
      expect("=");
      skipSpace();
      std::string value = attributeValue();
      // emplace() leaves the map alone and returns false when the key exists.
      if (!e.attributes.emplace(std::move(key), std::move(value)).second)
        fail("repeated attribute");
    }
    content(e);
    expect("</");
    // name() reads the whole name, so an end tag "ab" does not close an element "a".
    if (name() != e.name) fail("end tag does not match <" + e.name + ">");
    skipSpace();
    expect(">");
    return e;
  }

  void content(XmlElement& parent) {
    std::string ignoredText;
    while (true) {
      if (atEnd()) fail("<" + parent.name + "> is not closed");
      // The end tag is left unread, because element() checks its name.
      if (starts("</")) return;
      // The longer openings must be tried before the plain "<", which is taken as a child element.
      if (starts("<!--")) {
        comment();
      } else if (starts("<![CDATA[")) {
        skipPast("]]>", "CDATA section");
      } else if (starts("<?")) {
        processingInstruction();
      } else if (starts("<")) {
        parent.children.push_back(element());
      } else if (peek() == '&') {
        // References in text are checked for validity, but the result is thrown away.
        reference(ignoredText);
      } else {
        if (starts("]]>")) fail("\"]]>\" in text");
        ++pos_;
      }
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// Parent before children gives document order. The pointers lead into the tree, so they hold only
// while it lives and its child lists stay unchanged.
void collect(const XmlElement& e, std::vector<const XmlElement*>& out) {
  out.push_back(&e);
  for (const XmlElement& child : e.children) collect(child, out);
}

}  // namespace

// The returned document holds its own strings, so the text may go away after the call.
XmlDocument parseXml(std::string_view text) {
  return Parser(text).document();
}

std::vector<const XmlElement*> allElements(const XmlElement& root) {
  std::vector<const XmlElement*> out;
  collect(root, out);
  return out;
}

}  // namespace halka::testing
