// halka-puzzles: the puzzle tool's commands, behind a function so that tests run them in process.
//
//   generate --level easy|hard --seed N [--count K] [--url]  new puzzles of a level, as JSON
//   export easy|hard [--url]               a level's catalogue as JSON (texts as stored), or URLs
//   check [--max-seconds S] FILE|-|URL...  per puzzle: the catalogue rules, the number of
//                                          solutions, the grade
//   grade [--max-seconds S] FILE|-|URL     the grade of one puzzle written as rows (text_board.h)
//   solve [--max-seconds S] FILE|-|URL     the grade and the solution, drawn as text
//
// Results go to `out`; errors go to `err` as one line naming the command, the puzzle and the field
// at fault, with exit status 2. `check`, `grade` and `solve` exit with 1 when a puzzle fails
// (breaks a rule, or has no single solution), with 3 when the time limit (10 s by default) passed
// before the answer was known, and 0 otherwise. "-" reads standard input (`in`).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace halka::puzzle {

// `args` are the words after the program's name.
int runPuzzlesTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace halka::puzzle
