#pragma once
// Reals as text, the same on every platform and standard library: what a tape, a content
// file or a runner command says reads as the same number everywhere, and a number written
// reads back as itself. (Some standard libraries have no floating-point from_chars and
// to_chars, so the engine keeps its own.)

#include <string>
#include <string_view>

namespace wb {

// Reads `text` as a decimal real: an optional minus sign, digits with an optional point
// (".5" and "5." too), an optional exponent ("e-3"), or "inf", "infinity", "nan" in any
// case. True only when all of the text is one such number within the type's range; no
// leading blanks, no plus sign, no hexadecimal. Rounds to the nearest representable value
// and ignores the locale.
bool read_real(std::string_view text, double& out);
bool read_real(std::string_view text, float& out);

// The shortest decimal text that `read_real` reads back as exactly `value` ("0.1", "2.5",
// "-3", "1e+20", "inf", "nan").
std::string shortest_text(double value);
std::string shortest_text(float value);

}  // namespace wb
