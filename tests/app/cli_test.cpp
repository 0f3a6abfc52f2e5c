// The `halka` program as a user runs it: options, the script from a file or standard input,
// dumps on standard output, errors on standard error and the exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::filesystem::path kProgram = HALKA_PROGRAM;
const std::filesystem::path kScenarios = HALKA_SCENARIO_DIR;

// A quote inside the text closes the quoted part, adds an escaped quote and opens it again: a'b
// becomes 'a'\''b'. Everything else reaches the shell literally.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A file that cannot be opened reads as an empty string, so a test sees no difference between an
// absent file and empty output.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Result {
  // Stays -1 when there was no normal exit, a value no exit status can equal.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with `args` (already shell words) and `input` on standard input.
Result runProgram(const std::string& args, const std::string& input = "") {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The test name and process id give tests that run at the same time folders of their own. A
  // parameterised test's name holds a slash, as in ExitsWithStatusTwoAndSaysWhy/BadScreen, which
  // would otherwise make a nested folder and leave the outer one behind after remove_all.
  std::string name = std::string("halka-cli-") + test->name() + "-" + std::to_string(::getpid());
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of this statement, so the input is on disk before
  // the program starts.
  std::ofstream(dir / "in") << input;
  const std::string command =
      shellQuoted(kProgram.string()) + " " + args + " <" + shellQuoted((dir / "in").string()) +
      " >" + shellQuoted((dir / "out").string()) + " 2>" + shellQuoted((dir / "err").string());
  // The call returns a wait status, not the exit code: on Linux an exit with 2 comes back as 512,
  // hence the macros below.
  const int raw = std::system(command.c_str());
  Result result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = slurp(dir / "out");
  result.err = slurp(dir / "err");
  std::filesystem::remove_all(dir);
  return result;
}

// Counts line ends, so a last line without one would not be counted.
int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(HalkaProgram, HelpPrintsUsageAndSucceeds) {
  const Result r = runProgram("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, StartsWith("usage: halka --headless"));
  EXPECT_THAT(r.out, HasSubstr("desktop front end"));
  EXPECT_EQ(r.err, "");
}

TEST(HalkaProgram, RunsAScriptFileAndDumpsOneJsonLineEach) {
  const Result r =
      runProgram("--headless --script " + shellQuoted((kScenarios / "info_page.halka").string()));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(r.out), 4);
  EXPECT_THAT(r.out, StartsWith("{\"scene\":\"Info\",\"frame\":1,"));
  EXPECT_EQ(r.err, "");
}

TEST(HalkaProgram, ReadsTheScriptFromStandardInputAndTakesItsOptions) {
  // With no --script option the script comes from standard input. The Background's rectangle shows
  // that --screen took effect; the seed is only checked for being accepted.
  const Result r = runProgram("--headless --screen 540x960 --seed 3", "tap LoadInfoPage\ndump\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, StartsWith("{\"scene\":\"Info\""));
  EXPECT_THAT(r.out, HasSubstr("{\"name\":\"Background\",\"active\":true,\"rect\":[0,0,540,960]"));
}

struct Failure {
  const char* name;
  std::string args;
  std::string input;
  const char* message;
  int dumps;
  friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
};

class HalkaProgramFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(HalkaProgramFailure, ExitsWithStatusTwoAndSaysWhy) {
  const Failure& f = GetParam();
  const Result r = runProgram(f.args, f.input);
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, HasSubstr(f.message));
  EXPECT_EQ(lines(r.out), f.dumps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HalkaProgramFailure,
    ::testing::Values(Failure{"UnknownCommand", "--headless", "dump\n# next\nfrob\ndump\n",
                              "line 3: unknown command 'frob'", 1},
                      Failure{"UnknownObject", "--headless", "tap LoadInfoPage\ntap QuitFromApp\n",
                              "line 2: no object named 'QuitFromApp' in scene 'Info'", 0},
                      Failure{"BadWindowSize", "--window 540", "", "bad window size '540'", 0},
                      Failure{"UnknownOption", "--headless --fullscreen", "",
                              "unknown option '--fullscreen'", 0},
                      Failure{"BadScreen", "--headless --screen 1080", "", "bad screen size", 0},
                      Failure{"MissingScript", "--headless --script /nonexistent/run.halka", "",
                              "cannot read the script /nonexistent/run.halka", 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HalkaProgram, MalformedCommandLinePrintsUsageOnStandardError) {
  const Result r = runProgram("--headless --seed");
  EXPECT_EQ(r.status, 2);
  // The usage text changes stream with the outcome: --help prints it on standard output, a
  // malformed line on standard error.
  EXPECT_THAT(r.err, HasSubstr("usage: halka --headless"));
  EXPECT_EQ(r.out, "");
}

}  // namespace
