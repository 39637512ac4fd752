// The random wiring's laws: the number of trees, the largest tree, node 0's tree and the
// one-node trees.

#include "forest/measure/wiring_laws.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "forest/measure/random_wiring.hpp"

namespace unionfind {

std::vector<double> treeCountLaw(long long n) {
    if (n <= 0) return {1.0};
    // Node N-1 is always a root; each other node i is one with chance 1/k, k = N - i from 2 to
    // N, so the law's generating function is z (1 + (z-1)/2)...(1 + (z-1)/N), which is
    // z (1 + z/1)...(1 + z/(N-1)) / N.
    const long long shown = std::min<long long>(n, kTreeCountsCharted);
    const std::vector<double> q = productCoefficients(n - 1, static_cast<int>(shown));
    std::vector<double> law(static_cast<std::size_t>(shown) + 1, 0.0);
    for (std::size_t r = 1; r < law.size(); ++r) {
        law[r] = std::max(q[r - 1], 0.0) / static_cast<double>(n);
    }
    return law;
}

double meanTrees(long long n) {
    return powerHarmonic(n, 1);
}

double treesDeviation(long long n) {
    return std::sqrt(std::max(powerHarmonic(n, 1) - powerHarmonic(n, 2), 0.0));
}

// u_k = P(L <= m) for k nodes has k u_k = u_(k-1) + ... + u_(k-m), all 1 up to k = m, so
// u_k = u_(k-1) - u_(k-1-m) / k past it. The running value is summed with Kahan's
// compensation, which keeps its rounding near one unit however many steps it takes.
double largestTreeAtMostBySums(long long n, long long m) {
    if (m >= n) return 1.0;
    if (m <= 0) return 0.0;
    // u_0 .. u_(n-m-1): the ones the steps read back.
    std::vector<double> kept(static_cast<std::size_t>(n - m), 1.0);
    double u = 1;
    double carry = 0;
    for (long long k = m + 1; k <= n; ++k) {
        const double step = -kept[static_cast<std::size_t>(k - 1 - m)] / static_cast<double>(k);
        const double corrected = step - carry;
        const double sum = u + corrected;
        carry = (sum - u) - corrected;
        u = sum;
        if (k < n - m) kept[static_cast<std::size_t>(k)] = u;
    }
    return std::clamp(u, 0.0, 1.0);
}

// With u = n / m, u_n is rho(u) + rho(u - 1) (1 - 1/u) / (2m), less than 1/m^2 off: the sums'
// recurrence, read as an integral by the Euler-Maclaurin formula, gives Dickman's equation
// u rho(u) = integral of rho over [u - 1, u] first, and this correction next. Between m and 2m
// nodes it is the expansion of the exact 1 - (H_n - H_m).
double largestTreeAtMostByDickman(long long n, long long m) {
    if (m >= n) return 1.0;
    if (m <= 0) return 0.0;
    const double u = static_cast<double>(n) / static_cast<double>(m);
    const double corrected =
        dickmanRho(u) + dickmanRho(u - 1) * (1 - 1 / u) / (2 * static_cast<double>(m));
    return std::clamp(corrected, 0.0, 1.0);
}

double largestTreeAtMost(long long n, long long m) {
    return n <= kLargestTreeSummedUpTo ? largestTreeAtMostBySums(n, m)
                                       : largestTreeAtMostByDickman(n, m);
}

namespace {

// On [k-1, k] Dickman's function is a power series in x = k - u, whose terms fall by half or
// faster: sixty-four of them leave less than 1e-19 of it out.
constexpr int kIntervals = 100;  // rho(100) is about 1e-229; past it, 0
constexpr int kTerms = 64;
using Series = std::array<double, kTerms>;

// u rho'(u) = -rho(u - 1), with x = k - u, gives k (i+1) c_(i+1) = c'_i + i c_i, c' being the
// series of the interval before; and u rho(u) = the integral of rho over [u-1, u], at u = k,
// gives c_0 = sum of c_i / ((i+1)(k-1)) for i from 1. Every term is positive, so each value
// keeps its relative precision, however small it gets.
std::array<Series, kIntervals + 1> dickmanSeries() {
    std::array<Series, kIntervals + 1> series{};
    series[1][0] = 1;  // rho is 1 on [0, 1]
    for (std::size_t k = 2; k <= kIntervals; ++k) {
        Series& c = series[k];
        const Series& before = series[k - 1];
        const auto kk = static_cast<double>(k);
        double integral = 0;
        for (std::size_t i = 0; i + 1 < kTerms; ++i) {
            const auto ii = static_cast<double>(i);
            c[i + 1] = (before[i] + ii * c[i]) / (kk * (ii + 1));
            integral += c[i + 1] / (ii + 2);
        }
        c[0] = integral / (kk - 1);
    }
    return series;
}

}  // namespace

double dickmanRho(double u) {
    if (u < 0) return 0;
    if (u <= 1) return 1;
    if (u > kIntervals) return 0;
    static const std::array<Series, kIntervals + 1> series = dickmanSeries();
    const double k = std::ceil(u);
    const Series& c = series[static_cast<std::size_t>(k)];
    const double x = k - u;
    double value = 0;
    for (std::size_t i = kTerms; i-- > 0;) value = value * x + c[i];
    return value;
}

std::vector<double> oneNodeTreesLaw(long long n) {
    if (n <= 0) return {1.0};
    const long long shown = std::min<long long>(n, kLoneCountsCharted);
    // P(C = c) = D_(n-c) / c!, D_t = sum of (-1)^j / j! for j = 0..t, which stays 1/e in
    // doubles from t = 20 on.
    constexpr long long kSettled = 20;
    auto partialSum = [kSettled](long long t) {
        double sum = 0;
        double term = 1;
        for (long long j = 0; j <= std::min(t, kSettled); ++j) {
            sum += term;
            term /= -static_cast<double>(j + 1);
        }
        return sum;
    };
    std::vector<double> law(static_cast<std::size_t>(shown) + 1, 0.0);
    double factorial = 1;
    for (long long c = 0; c <= shown; ++c) {
        if (c > 0) factorial *= static_cast<double>(c);
        law[static_cast<std::size_t>(c)] = partialSum(n - c) / factorial;
    }
    return law;
}

Standing standingIn(const std::vector<double>& law, long long value) {
    Standing standing;
    for (std::size_t v = 0; v < law.size(); ++v) {
        const auto at = static_cast<long long>(v);
        if (at < value) standing.below += law[v];
        if (at == value) standing.same = law[v];
        if (at > value) standing.above += law[v];
    }
    return standing;
}

Standing treesStanding(long long n, long long trees) {
    return standingIn(treeCountLaw(n), trees);
}

Standing largestTreeStanding(long long n, long long size) {
    const double atMost = largestTreeAtMost(n, size);
    const double below = largestTreeAtMost(n, size - 1);
    return {below, std::max(atMost - below, 0.0), 1 - atMost};
}

Standing nodeZeroTreeStanding(long long n, long long size) {
    if (size < 1) return {0, 0, 1};
    if (size > n) return {1, 0, 0};
    const auto nodes = static_cast<double>(n);
    return {static_cast<double>(size - 1) / nodes, 1 / nodes,
            static_cast<double>(n - size) / nodes};
}

Standing oneNodeTreesStanding(long long n, long long count) {
    return standingIn(oneNodeTreesLaw(n), count);
}

}  // namespace unionfind
