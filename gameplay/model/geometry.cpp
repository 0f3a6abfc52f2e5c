#include "gameplay/model/geometry.h"

#include <memory>

namespace halka {

const BoardGeometry& geometryOf(int cellsPerSide) {
  assert(cellsPerSide >= 1 && cellsPerSide <= kMaxCellsPerSide);
  if (cellsPerSide == kEasyLevel.cellsPerSide) return kEasyGeometry;
  if (cellsPerSide == kHardLevel.cellsPerSide) return kHardGeometry;
  // Every other size is built at the first call, all at once, so that no program stores them.
  static const auto others = [] {
    std::array<std::unique_ptr<const BoardGeometry>, kMaxCellsPerSide + 1> built;
    for (int n = 1; n <= kMaxCellsPerSide; ++n) built[n] = std::make_unique<BoardGeometry>(n);
    return built;
  }();
  return *others[cellsPerSide];
}

}  // namespace halka
