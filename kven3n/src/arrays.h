// Small fixed-size arrays indexed as the simulator's formulas write them: 1-based (or from a
// chosen lower bound), sizes fixed at compile time, no allocation. Debug builds check the bounds.
#pragma once

#include <array>
#include <cassert>

namespace kven3n {

// One-dimensional array with indices LO..HI.
template <typename T, int LO, int HI> class Array1 {
  public:
    T& operator()(int i) {
        assert(i >= LO && i <= HI);
        return data_[static_cast<std::size_t>(i - LO)];
    }
    const T& operator()(int i) const {
        assert(i >= LO && i <= HI);
        return data_[static_cast<std::size_t>(i - LO)];
    }
    void fill(const T& v) { data_.fill(v); }

  private:
    std::array<T, static_cast<std::size_t>(HI - LO + 1)> data_{};
};

// Two-dimensional array with indices 1..N1, 1..N2 (row-major: the second index runs fastest).
template <typename T, int N1, int N2> class Array2 {
  public:
    T& operator()(int i, int j) {
        assert(i >= 1 && i <= N1 && j >= 1 && j <= N2);
        return data_[static_cast<std::size_t>((i - 1) * N2 + (j - 1))];
    }
    const T& operator()(int i, int j) const {
        assert(i >= 1 && i <= N1 && j >= 1 && j <= N2);
        return data_[static_cast<std::size_t>((i - 1) * N2 + (j - 1))];
    }
    void fill(const T& v) { data_.fill(v); }

  private:
    std::array<T, static_cast<std::size_t>(N1* N2)> data_{};
};

// Three-dimensional array with indices 1..N1, 1..N2, 1..N3.
template <typename T, int N1, int N2, int N3> class Array3 {
  public:
    T& operator()(int i, int j, int k) {
        assert(i >= 1 && i <= N1 && j >= 1 && j <= N2 && k >= 1 && k <= N3);
        return data_[static_cast<std::size_t>(((i - 1) * N2 + (j - 1)) * N3 + (k - 1))];
    }
    const T& operator()(int i, int j, int k) const {
        assert(i >= 1 && i <= N1 && j >= 1 && j <= N2 && k >= 1 && k <= N3);
        return data_[static_cast<std::size_t>(((i - 1) * N2 + (j - 1)) * N3 + (k - 1))];
    }
    void fill(const T& v) { data_.fill(v); }

  private:
    std::array<T, static_cast<std::size_t>(N1* N2* N3)> data_{};
};

} // namespace kven3n
