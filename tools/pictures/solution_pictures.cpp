// halka-solution-pictures: writes the solution picture of every catalogue puzzle of both levels
// below an asset folder, where the game looks for them by picture prefix.
//
//   halka-solution-pictures --out build/default/assets
//
// The build runs it whenever the catalogue (and so this program) changes. A file whose content is
// already right is left alone, so a rerun touches nothing that did not change.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "gameplay/model/level.h"
#include "tools/pictures/solution_picture.h"

namespace {

bool sameContent(const std::filesystem::path& file, const std::string& content) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string existing((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return existing == content;
}

bool write(const std::filesystem::path& file, const std::string& content) {
  if (sameContent(file, content)) return true;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    std::cerr << "cannot create " << file.parent_path() << ": " << error.message() << '\n';
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  if (!out) {
    std::cerr << "cannot write " << file << '\n';
    return false;
  }
  return true;
}

constexpr std::string_view kUsage = "usage: halka-solution-pictures --out ASSET_FOLDER\n";

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      root = argv[++i];
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (root.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  for (const halka::LevelTable* table : {&halka::kEasyLevel, &halka::kHardLevel}) {
    for (int k = 0; k < table->puzzles; ++k) {
      const std::filesystem::path file = root / halka::pictures::picturePath(table->level, k);
      if (!write(file, halka::pictures::solutionPicture(table->level, k))) return 1;
    }
  }
  return 0;
}
