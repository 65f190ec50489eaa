#include "engine/core/real_text.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace wb {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool same_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != word[i]) {
      return false;
    }
  }
  return true;
}

// "nan" followed by an optional "(letters, digits and _)".
bool is_nan_word(std::string_view text) {
  if (text.size() < 3 || !same_word(text.substr(0, 3), "nan")) {
    return false;
  }
  std::string_view rest = text.substr(3);
  if (rest.empty()) {
    return true;
  }
  if (rest.front() != '(' || rest.back() != ')') {
    return false;
  }
  for (char c : rest.substr(1, rest.size() - 2)) {
    if (!is_digit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_') {
      return false;
    }
  }
  return true;
}

// The grammar above, checked before the C library converts: strtod would also take
// blanks, a plus sign and hexadecimal, and stop early without saying so.
bool is_decimal_real(std::string_view text) {
  if (!text.empty() && text.front() == '-') {
    text.remove_prefix(1);
  }
  if (same_word(text, "inf") || same_word(text, "infinity") || is_nan_word(text)) {
    return true;
  }
  std::size_t at = 0;
  std::size_t digits = 0;
  while (at < text.size() && is_digit(text[at])) {
    ++at, ++digits;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && is_digit(text[at])) {
      ++at, ++digits;
    }
  }
  if (digits == 0) {
    return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      ++at;
    }
    std::size_t exponent_digits = 0;
    while (at < text.size() && is_digit(text[at])) {
      ++at, ++exponent_digits;
    }
    if (exponent_digits == 0) {
      return false;
    }
  }
  return at == text.size();
}

template <typename Real, typename Convert>
bool read(std::string_view text, Real& out, Convert convert) {
  if (!is_decimal_real(text)) {
    return false;
  }
  // The C library reads the locale's decimal point; the text always has a '.'.
  std::string copy(text);
  if (const char* point = std::localeconv()->decimal_point; point && std::strcmp(point, ".") != 0) {
    if (std::size_t dot = copy.find('.'); dot != std::string::npos) {
      copy.replace(dot, 1, point);
    }
  }
  errno = 0;
  char* end = nullptr;
  const Real value = convert(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) {
    return false;
  }
  // Too large for the type; a result too small to keep every digit still reads.
  if (errno == ERANGE && std::isinf(value)) {
    return false;
  }
  out = value;
  return true;
}

}  // namespace

bool read_real(std::string_view text, double& out) {
  return read(text, out, [](const char* s, char** end) { return std::strtod(s, end); });
}

bool read_real(std::string_view text, float& out) {
  return read(text, out, [](const char* s, char** end) { return std::strtof(s, end); });
}

// fmt's default form of a real is the shortest text that reads back as the same value.
std::string shortest_text(double value) {
  return fmt::format("{}", value);
}

std::string shortest_text(float value) {
  return fmt::format("{}", value);
}

}  // namespace wb
