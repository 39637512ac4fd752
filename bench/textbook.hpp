// The textbook union-find the benchmarks hold the library against: union by size with path
// halving, on plain vectors.
#pragma once

#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

class TextbookUnionFind {
  public:
    explicit TextbookUnionFind(int n)
        : parent_(static_cast<std::size_t>(n)), size_(static_cast<std::size_t>(n), 1) {
        std::iota(parent_.begin(), parent_.end(), 0);
    }

    int find(int x) {
        while (parent_[at(x)] != x) {
            parent_[at(x)] = parent_[at(parent_[at(x)])];
            x = parent_[at(x)];
        }
        return x;
    }

    int unite(int a, int b) {
        a = find(a);
        b = find(b);
        if (a == b) return a;
        if (size_[at(a)] < size_[at(b)]) std::swap(a, b);
        parent_[at(b)] = a;
        size_[at(a)] += size_[at(b)];
        return a;
    }

    // Takes these links for its own, as a forest wired outside it.
    void take(const std::vector<int>& links) { parent_ = links; }

  private:
    static std::size_t at(int x) { return static_cast<std::size_t>(x); }
    std::vector<int> parent_;
    std::vector<int> size_;
};
