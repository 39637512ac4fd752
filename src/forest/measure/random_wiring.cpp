// The random wiring's expectations, exactly for small forests and from power sums past them.

#include "forest/measure/random_wiring.hpp"

#include <cmath>
#include <cstddef>

namespace unionfind {

// The sum of j^-m for j = 1..n. Up to a thousand terms are added one by one (those that still
// count); the rest by the Euler-Maclaurin formula, whose first neglected term is below 1e-20
// from there on.
double powerHarmonic(long long n, int m) {
    constexpr long long kAddedOneByOne = 1000;
    constexpr double kTooSmallToCount = 1e-20;
    const long long direct = n < kAddedOneByOne ? n : kAddedOneByOne;
    double sum = 0;
    for (long long j = 1; j <= direct; ++j) {
        const double term = std::pow(static_cast<double>(j), -m);
        if (term < kTooSmallToCount) return sum;
        sum += term;
    }
    if (n <= direct) return sum;
    const auto a = static_cast<double>(direct + 1);
    const auto b = static_cast<double>(n);
    auto f = [m](double x) { return std::pow(x, -m); };
    auto derivative = [m](double x) { return -m * std::pow(x, -m - 1); };
    auto third = [m](double x) { return -1.0 * m * (m + 1) * (m + 2) * std::pow(x, -m - 3); };
    const double integral = m == 1 ? std::log(b / a) : (f(a) * a - f(b) * b) / (m - 1);
    return sum + integral + (f(a) + f(b)) / 2 + (derivative(b) - derivative(a)) / 12 -
           (third(b) - third(a)) / 720;
}

namespace {

// The wiring draws node i's parent uniformly from i..N-1, so with k = N - i node i is a root
// with chance 1/k, and otherwise its parent is a node with a smaller k, uniformly. Its depth is
// then the sum of independent coin flips with chances 1/2, 1/3, ..., 1/k, and over the forest
//   expected trees            H_N                (the harmonic number 1 + 1/2 + ... + 1/N)
//   expected mean depth       (N + 1) H_N / N - 2
//   expected nodes at depth d the coefficient of z^(d+1) in (1 + z/1)(1 + z/2)...(1 + z/N),
// since the coin flips of node k give the polynomial (z + 1)(z + 2)...(z + k - 1) / k!, and
// these add up over k to the product above less 1. Up to kComputedExactly nodes the figures
// are computed exactly, in integers over the common denominator N!, and rounded from there;
// past it they carry the rounding of double arithmetic: against the product multiplied out, a
// few 1e-12 nodes at most, so only a figure that close to a half hundredth may round the other
// way.

double harmonic(long long n) {
    return powerHarmonic(n, 1);
}

// The coefficients of (1 + z)(2 + z)...(n + z), whose sum is (n + 1)!, over n!: the
// expectation exactly, for n up to kComputedExactly.
WiringExpectation exactExpectation(long long n, int depths) {
    __extension__ using Wide = unsigned __int128;
    std::vector<Wide> product(static_cast<std::size_t>(n) + 1, 0);  // coefficient of z^i
    product[0] = 1;
    Wide factorial = 1;
    for (long long k = 1; k <= n; ++k) {
        const auto kk = static_cast<Wide>(k);
        for (auto i = static_cast<std::size_t>(k); i > 0; --i) {
            product[i] = product[i] * kk + product[i - 1];
        }
        product[0] *= kk;
        factorial *= kk;
    }
    WiringExpectation expected;
    const auto nn = static_cast<Wide>(n);
    expected.trees = Figure::ofRatio(product[1], factorial);
    // ((n + 1) H_n - 2 n) / n, with H_n = product[1] / n!; never negative.
    expected.meanDepth =
        Figure::ofRatio((nn + 1) * product[1] - 2 * nn * factorial, nn * factorial);
    for (std::size_t d = 0; d < static_cast<std::size_t>(depths); ++d) {
        expected.nodesAtDepth.push_back(
            d + 1 < product.size() ? Figure::ofRatio(product[d + 1], factorial) : Figure{});
    }
    return expected;
}

}  // namespace

WiringExpectation expectedOfRandomWiring(long long n, int depths) {
    WiringExpectation expected;
    if (n <= 0) {
        expected.nodesAtDepth.assign(static_cast<std::size_t>(depths), Figure{});
        return expected;
    }
    if (n <= kComputedExactly) return exactExpectation(n, depths);
    const double h = harmonic(n);
    expected.trees = Figure::of(h);
    expected.meanDepth = Figure::of((static_cast<double>(n) + 1) * h / static_cast<double>(n) - 2);

    const auto terms = static_cast<std::size_t>(depths) + 1;
    const std::vector<double> q = productCoefficients(n, static_cast<int>(terms));
    for (std::size_t d = 0; d + 1 < terms; ++d) {
        // Past the deepest depth a forest of n nodes can have, the exact value is 0 and only
        // rounding is left.
        const double value = static_cast<long long>(d) < n ? q[d + 1] : 0.0;
        expected.nodesAtDepth.push_back(Figure::of(value > 0 ? value : 0.0));
    }
    return expected;
}

// The product is exp of its logarithm, sum over m of (-1)^(m+1) H_n^(m) z^m / m; the
// exponential's coefficients follow from q' = (log)' q: i q_i = sum_k k l_k q_(i-k). H_n
// outweighs the other power sums, which fall towards 1 as m grows, so little cancels.
std::vector<double> productCoefficients(long long n, int terms) {
    const auto count = static_cast<std::size_t>(terms);
    std::vector<double> signedPowerSums(count, 0.0);  // k l_k = (-1)^(k+1) H_n^(k)
    for (std::size_t k = 1; k < count; ++k) {
        const double sum = powerHarmonic(n, static_cast<int>(k));
        signedPowerSums[k] = k % 2 == 1 ? sum : -sum;
    }
    std::vector<double> q(count, 0.0);
    if (count == 0) return q;
    q[0] = 1;
    for (std::size_t i = 1; i < count; ++i) {
        double sum = 0;
        for (std::size_t k = 1; k <= i; ++k) sum += signedPowerSums[k] * q[i - k];
        q[i] = sum / static_cast<double>(i);
    }
    return q;
}

}  // namespace unionfind
