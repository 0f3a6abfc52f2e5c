#include "platform/host/options.h"

#include <vector>

#include "platform/core/command_line.h"

namespace halka::platform::host {
namespace {

void usageLine(std::ostream& out, int column, std::string_view option, std::string_view text) {
  out << "  " << option;
  const int pad = column - 2 - static_cast<int>(option.size());
  out << std::string(static_cast<std::size_t>(pad > 1 ? pad : 1), ' ') << text << '\n';
}

}  // namespace

FrontEndOption flagOption(std::string_view name, bool& target) {
  return {name, false, [&target](std::string_view, std::string&) {
            target = true;
            return true;
          }};
}

FrontEndOption pathOption(std::string_view name, std::optional<std::filesystem::path>& target) {
  return {name, true, [&target](std::string_view value, std::string&) {
            target = std::filesystem::path(value);
            return true;
          }};
}

FrontEndOption sizeOption(std::string_view name, std::optional<ScreenSize>& target, int maxSide,
                          std::string_view what, std::string_view hint) {
  return {name, true, [&target, maxSide, what, hint](std::string_view value, std::string& error) {
            target = parseSize(value, maxSide);
            if (!target) {
              error = "bad " + std::string(what) + " " + inQuotes(value) + " (" +
                      std::string(hint) + ")";
            }
            return target.has_value();
          }};
}

bool parseOptions(std::span<const std::string_view> args,
                  const std::filesystem::path& defaultAssetRoot,
                  std::span<const FrontEndOption> own, CommonOptions& options, std::string& error) {
  options.assetRoot = defaultAssetRoot;
  for (const std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    }
  }
  std::vector<std::string_view> flags;
  std::vector<std::string_view> valued{"--settings", "--records", "--board", "--seed",
                                       "--assets",   "--theme",   "--lang",  "--puzzle"};
  for (const FrontEndOption& option : own) (option.valued ? valued : flags).push_back(option.name);

  const bool read = readOptions(
      args, flags, valued,
      [&](std::string_view arg, std::string_view value) {
        for (const FrontEndOption& option : own) {
          if (option.name == arg) return option.take(value, error);
        }
        if (arg == "--settings") {
          options.settingsFile = std::filesystem::path(value);
        } else if (arg == "--records") {
          options.recordsFile = std::filesystem::path(value);
        } else if (arg == "--board") {
          options.boardFile = std::filesystem::path(value);
        } else if (arg == "--assets") {
          options.assetRoot = std::filesystem::path(value);
        } else if (arg == "--theme") {
          options.theme = parseThemeChoice(value);
          if (!options.theme) error = "bad theme " + inQuotes(value) + " (light, dark or system)";
          return options.theme.has_value();
        } else if (arg == "--puzzle") {
          if (value.size() > kMaxPuzzleLink) {
            error = "bad puzzle address (longer than " + std::to_string(kMaxPuzzleLink) +
                    " characters)";
            return false;
          }
          options.puzzleLink = std::string(value);
        } else if (arg == "--lang") {
          options.language = parseLanguage(value);
          if (!options.language) error = "bad language " + inQuotes(value) + " (en or tr)";
          return options.language.has_value();
        } else {
          std::uint64_t seed = 0;
          if (!parseInteger(value, seed)) {
            error = "bad seed " + inQuotes(value) + " (a whole number from 0 to 2^64 - 1)";
            return false;
          }
          options.seed = seed;
        }
        return true;
      },
      error);
  return read;
}

void writeCommonUsage(std::ostream& out, int column, const UsageDefaults& defaults,
                      const std::filesystem::path& defaultAssetRoot) {
  usageLine(out, column, "--settings FILE",
            "keep the settings in FILE (" + defaults.settings + ")");
  usageLine(out, column, "--records FILE",
            "keep the records and the theme in FILE (" + defaults.records + ")");
  usageLine(out, column, "--board FILE",
            "keep the unfinished board in FILE (" + defaults.board + ")");
  usageLine(out, column, "--seed N", "seed of the game's random numbers (" + defaults.seed + ")");
  usageLine(out, column, "--assets DIR",
            "folder of the pictures (default " + defaultAssetRoot.string() + ")");
  usageLine(out, column, "--theme THEME",
            "light, dark or system, over the kept one (" + defaults.theme + ")");
  usageLine(out, column, "--lang LANG", "en or tr (" + defaults.language + ")");
  usageLine(out, column, "--puzzle URL",
            "open the puzzle of this address (https://puzz.link/p?slither/COLS/ROWS/BODY)");
}

}  // namespace halka::platform::host
