// Figures rounded to hundredths, and shown with two decimals.

#include "forest/measure/figure.hpp"

#include <cmath>

namespace unionfind {

Figure Figure::of(double value) {
    return {value, std::llround(value * 100)};
}

std::string withTwoDecimals(const Figure& figure) {
    const long long hundredths = figure.hundredths < 0 ? -figure.hundredths : figure.hundredths;
    const std::string cents = std::to_string(100 + hundredths % 100);
    return (figure.hundredths < 0 ? "-" : "") + std::to_string(hundredths / 100) + "." +
           cents.substr(1);
}

}  // namespace unionfind
