// A figure as the summary and the page show it, rounded to hundredths.
#pragma once

#include <string>

namespace unionfind {

// A figure as a summary shows it: its value, and that value in hundredths, rounded half up.
struct Figure {
    double value = 0;
    long long hundredths = 0;

    // The figure of a value computed in doubles.
    static Figure of(double value);
    // numerator / denominator exactly, for a denominator above 0.
    template <typename Integer>
    static Figure ofRatio(Integer numerator, Integer denominator) {
        const Integer whole = numerator / denominator;
        const Integer part = numerator % denominator;  // below the denominator
        const Integer rounded = (200 * part + denominator) / (2 * denominator);
        return {static_cast<double>(numerator) / static_cast<double>(denominator),
                static_cast<long long>(whole) * 100 + static_cast<long long>(rounded)};
    }
};

// A figure with two decimals: 2.50, -0.25.
std::string withTwoDecimals(const Figure& figure);

}  // namespace unionfind
