// A small, strict XML reader for the picture tests: enough of XML 1.0 to tell whether a picture
// file is well formed and to walk its elements. It takes an optional declaration, comments,
// processing instructions, a DOCTYPE without an internal subset, elements, attributes, text and
// the predefined and numeric entities; anything else is an error, never a guess.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halka::testing {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;  // values with entities resolved
  std::vector<XmlElement> children;

  const std::string* attribute(std::string_view key) const {
    const auto it = attributes.find(std::string(key));
    return it == attributes.end() ? nullptr : &it->second;
  }
};

struct XmlDocument {
  std::optional<XmlElement> root;  // set when the text is a well-formed document
  std::string error;               // what is wrong with it, and where, otherwise
};

XmlDocument parseXml(std::string_view text);

// Every element of the tree below and including `root`, in document order.
std::vector<const XmlElement*> allElements(const XmlElement& root);

}  // namespace halka::testing
