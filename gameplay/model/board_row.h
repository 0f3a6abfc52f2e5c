// One slot per edge, cell or grid point of a board, for code shared by every board size: the
// storage is sized for the largest board and the row holds the first size() slots of it, the
// board's own.
//
// A row is sized once, when its board's size is known (its owner's constructor or a reset), and
// never grows, so a board's rows allocate nothing. Indexing past size() is a programming error
// (asserted); iterating runs over the board's slots only. Plain data, any thread.
#pragma once

#include <array>
#include <cassert>
#include <span>

#include "gameplay/model/level.h"

namespace halka {

template <typename T, int Capacity>
class BoardRow {
 public:
  constexpr BoardRow() = default;
  constexpr explicit BoardRow(int size) : size_(size) { assert(size >= 0 && size <= Capacity); }

  constexpr int size() const { return size_; }

  constexpr T& operator[](int i) {
    assert(i >= 0 && i < size_);
    return items_[static_cast<std::size_t>(i)];
  }
  constexpr const T& operator[](int i) const {
    assert(i >= 0 && i < size_);
    return items_[static_cast<std::size_t>(i)];
  }

  constexpr T* begin() { return items_.data(); }
  constexpr T* end() { return items_.data() + size_; }
  constexpr const T* begin() const { return items_.data(); }
  constexpr const T* end() const { return items_.data() + size_; }

  constexpr std::span<T> span() { return {begin(), end()}; }
  constexpr std::span<const T> span() const { return {begin(), end()}; }

  friend constexpr bool operator==(const BoardRow& a, const BoardRow& b) {
    if (a.size_ != b.size_) return false;
    for (int i = 0; i < a.size_; ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  std::array<T, Capacity> items_{};
  int size_ = 0;
};

template <typename T>
using EdgeRow = BoardRow<T, kMaxEdges>;
template <typename T>
using CellRow = BoardRow<T, kMaxCells>;
template <typename T>
using PointRow = BoardRow<T, kMaxGridPoints>;

}  // namespace halka
