// The languages the game speaks, and how a front end learns which one the player uses.
//
// The Application holds the language in force (Application::language()); the game looks its
// texts up in its own table by it. The player's choice (LanguageChoice) names a language or
// follows the system's, which a front end gives the host (the browser's, or the desktop's locale);
// the command line's choice holds for its run. English wherever nothing says Turkish.
#pragma once

#include <optional>
#include <string_view>

namespace halka::platform {

enum class Language : unsigned char { English, Turkish };

// "en", "tr": the names of the command line, the driver and the page's lang attribute.
constexpr std::string_view languageCode(Language language) {
  return language == Language::Turkish ? "tr" : "en";
}

constexpr std::optional<Language> parseLanguage(std::string_view code) {
  if (code == "en") return Language::English;
  if (code == "tr") return Language::Turkish;
  return std::nullopt;
}

// The player's choice: the system's language, or one of the game's.
enum class LanguageChoice : unsigned char { System, English, Turkish };

constexpr Language languageFor(LanguageChoice choice, Language system) {
  switch (choice) {
    case LanguageChoice::English:
      return Language::English;
    case LanguageChoice::Turkish:
      return Language::Turkish;
    case LanguageChoice::System:
      break;
  }
  return system;
}

constexpr LanguageChoice choiceOf(Language language) {
  return language == Language::Turkish ? LanguageChoice::Turkish : LanguageChoice::English;
}

// System, English, Turkish, and round again: the menu's Language button.
constexpr LanguageChoice nextLanguageChoice(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::System:
      return LanguageChoice::English;
    case LanguageChoice::English:
      return LanguageChoice::Turkish;
    case LanguageChoice::Turkish:
      break;
  }
  return LanguageChoice::System;
}

// "system", "en", "tr": the names of the kept records and the state dump.
constexpr std::string_view languageChoiceName(LanguageChoice choice) {
  return choice == LanguageChoice::System ? "system" : languageCode(languageFor(choice, {}));
}

constexpr std::optional<LanguageChoice> parseLanguageChoice(std::string_view name) {
  if (name == "system") return LanguageChoice::System;
  if (const std::optional<Language> language = parseLanguage(name)) return choiceOf(*language);
  return std::nullopt;
}

// The language of a locale name or a language tag ("tr_TR.UTF-8", "tr-TR", "TR", "tr"): Turkish
// when its language part is "tr" in any case, English for anything else ("C", "POSIX", "", "trk").
constexpr Language languageOfLocale(std::string_view locale) {
  const std::string_view part = locale.substr(0, locale.find_first_of("_-.@"));
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  const bool turkish = part.size() == 2 && lower(part[0]) == 't' && lower(part[1]) == 'r';
  return turkish ? Language::Turkish : Language::English;
}

}  // namespace halka::platform
