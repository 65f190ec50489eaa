/*
 * Tests the steps that turn a script's text into commands. A line is first read with a bound on
 * its length, then split into words, and the first word becomes the command's name. The remaining
 * words can be read as targets, member paths, numbers or booleans, while control escaping and real
 * formatting go the other way, from values to text. The parsers share one shape: they return
 * whether the text was accepted and fill an output argument, and those for lines, words, targets
 * and paths also take a reason.
 */
#include "app/script_parser.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <streambuf>

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A stream that never ends and counts how much of it was taken.
class EndlessStream : public std::streambuf {
 public:
  std::size_t taken = 0;

 protected:
  // A peek lands here and shows one character without counting it.
  int_type underflow() override {
    setg(chunk_, chunk_, chunk_ + sizeof chunk_);
    return traits_type::to_int_type(chunk_[0]);
  }
  // Leaves the get area empty, so the next unbuffered take comes back here and is counted too.
  int_type uflow() override {
    ++taken;
    return traits_type::to_int_type('x');
  }

 private:
  char chunk_[1] = {'x'};
};

// An empty line is still a line, not the end, and the text after the last newline counts as one.
// The "\r" stays on here; splitting into words drops it.
TEST(ReadLine, TakesLinesOneByOneWithOrWithoutTheLastNewline) {
  std::istringstream in("load Menu\n\nframes 3\r\nscene");
  std::string line;
  std::vector<std::string> lines;
  while (read_line(in, line) == LineRead::line) {
    lines.push_back(line);
  }
  EXPECT_THAT(lines, ElementsAre("load Menu", "", "frames 3\r", "scene"));
  EXPECT_EQ(read_line(in, line), LineRead::end);
}

TEST(ReadLine, RefusesALineLongerThanTheLimitWithoutBufferingIt) {
  std::string line;
  std::istringstream fits(std::string(kMaxLineLength, 'a') + "\nnext\n");
  EXPECT_EQ(read_line(fits, line), LineRead::line);
  EXPECT_EQ(line.size(), kMaxLineLength);
  std::istringstream over(std::string(kMaxLineLength + 1, 'a') + "\n");
  EXPECT_EQ(read_line(over, line), LineRead::too_long);

  EndlessStream endless;
  std::istream in(&endless);
  EXPECT_EQ(read_line(in, line), LineRead::too_long);
  // One character past the limit is enough to tell a line that is too long from one that just
  // fits.
  EXPECT_LE(endless.taken, kMaxLineLength + 1);
  EXPECT_TRUE(line.empty());
}

TEST(EscapeControls, WritesControlCharactersOut) {
  struct Case {
    // A std::string, because one case holds a NUL: its explicit length of 10 keeps the bytes that
    // a C string would cut off after "nul".
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"Play now", "Play now"},
      {"two\nlines", "two\\nlines"},
      {"ok\nerror: x.script:1: forged", "ok\\nerror: x.script:1: forged"},
      {"tab\there\r", "tab\\there\\r"},
      {std::string("nul\0bell\a\x7f", 10), "nul\\x00bell\\x07\\x7f"},
      {"caf\xc3\xa9 \\ back", "caf\xc3\xa9 \\ back"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escape_controls(c.in), c.out) << c.out;
  }
}

struct WordsCase {
  const char* line;
  std::vector<std::string> words;
};

// A # opens a comment only where a word would begin, so /Player#CharacterAnimation stays whole. A
// quoted "" yields an empty word instead of vanishing.
TEST(SplitWords, SeparatesWordsQuotesAndComments) {
  const WordsCase cases[] = {
      {"get type:gameplay gameplay.health.fill", {"get", "type:gameplay", "gameplay.health.fill"}},
      {"  frames\t10  ", {"frames", "10"}},
      {"# a whole comment", {}},
      {"", {}},
      {"frames 2 # run two frames", {"frames", "2"}},
      {"set /A B.c /Player#CharacterAnimation", {"set", "/A", "B.c", "/Player#CharacterAnimation"}},
      {"set /A Text.text \"Level 2 \\\"done\\\"\"", {"set", "/A", "Text.text", "Level 2 \"done\""}},
      {"set /A Text.text \"\" x", {"set", "/A", "Text.text", "", "x"}},
      {"set /A Text.text \"a\\\\b\"", {"set", "/A", "Text.text", "a\\b"}},
      {"frames 1\r", {"frames", "1"}},
  };
  for (const WordsCase& c : cases) {
    std::vector<std::string> words;
    std::string reason;
    ASSERT_TRUE(split_words(c.line, words, reason)) << c.line << ": " << reason;
    EXPECT_THAT(words, ElementsAreArray(c.words)) << c.line;
  }
}

// The four cases are a quote left open, text directly after a closing quote, an escape other than
// \" or \\, and a line ending in the middle of an escape.
TEST(SplitWords, RejectsBrokenQuotesAndOverlongLines) {
  const char* bad[] = {"text \"open", "text \"a\"b", "text \"bad \\n escape\"", "text \"\\"};
  for (const char* line : bad) {
    std::vector<std::string> words;
    std::string reason;
    EXPECT_FALSE(split_words(line, words, reason)) << line;
    EXPECT_FALSE(reason.empty()) << line;
  }
  std::vector<std::string> words;
  std::string reason;
  EXPECT_FALSE(split_words(std::string(kMaxLineLength + 1, 'x'), words, reason));
}

// A tag or type target loses its prefix in the name, while a path keeps its leading slash. The
// text field still holds the word as written.
TEST(ParseTarget, KnowsPathsTagsAndTypes) {
  Target t;
  std::string reason;
  ASSERT_TRUE(parse_target("/Canvas/Menu/Play", t, reason));
  EXPECT_EQ(t.kind, Target::Kind::path);
  EXPECT_EQ(t.name, "/Canvas/Menu/Play");
  ASSERT_TRUE(parse_target("tag:Player", t, reason));
  EXPECT_EQ(t.kind, Target::Kind::tag);
  EXPECT_EQ(t.name, "Player");
  ASSERT_TRUE(parse_target("type:gameplay", t, reason));
  EXPECT_EQ(t.kind, Target::Kind::type);
  EXPECT_EQ(t.name, "gameplay");
  EXPECT_EQ(t.text, "type:gameplay");

  for (const char* bad : {"Canvas", "/", "tag:", "type:", "type:a-b", ""}) {
    EXPECT_FALSE(parse_target(bad, t, reason)) << bad;
  }
}

// Each member name and each [n] is a step of its own: pusefailclear[2].active gives the name,
// position 2, then the name active.
TEST(ParseMemberPath, FollowsDotsAndListPositions) {
  MemberPath p;
  std::string reason;
  ASSERT_TRUE(parse_member_path("gameplay.pusefailclear[2].active", p, reason)) << reason;
  EXPECT_EQ(p.type, "gameplay");
  ASSERT_EQ(p.steps.size(), 3u);
  EXPECT_EQ(p.steps[0].name, "pusefailclear");
  EXPECT_FALSE(p.steps[0].index);
  EXPECT_EQ(p.steps[1].index, 2u);
  EXPECT_EQ(p.steps[2].name, "active");

  // A type alone is a valid path. The steps of the previous parse must be gone, since p is reused.
  ASSERT_TRUE(parse_member_path("gameplay_ATTACK", p, reason));
  EXPECT_THAT(p.steps, IsEmpty());
  ASSERT_TRUE(parse_member_path("a.b[0][1]", p, reason));
  EXPECT_EQ(p.steps.size(), 3u);

  // A position must follow a member, so a[1] is refused where a.b[0] passes; a number too large to
  // hold is refused as well.
  for (const char* bad : {"", ".fill", "gameplay.", "gameplay..fill", "a[x]", "a.b[2", "a[1]",
                          "a.b[]", "a.b[-1]", "a.b]", "a.b c", "a.b[99999999999999999999999]"}) {
    EXPECT_FALSE(parse_member_path(bad, p, reason)) << bad;
  }
}

TEST(ParseNumbers, TakeDecimalWordsAndRefuseTheRest) {
  std::int64_t i = 0;
  EXPECT_TRUE(parse_int("+5", i));
  EXPECT_EQ(i, 5);
  EXPECT_TRUE(parse_int("-12", i));
  EXPECT_EQ(i, -12);
  for (const char* bad : {"", "5x", "0x10", "+-5", "1.0", " 5"}) {
    EXPECT_FALSE(parse_int(bad, i)) << bad;
  }

  // The largest 32-bit value passes, and one step beyond either end is refused, not wrapped.
  std::int32_t small = 0;
  EXPECT_TRUE(parse_int32("2147483647", small));
  EXPECT_EQ(small, std::numeric_limits<std::int32_t>::max());
  EXPECT_FALSE(parse_int32("2147483648", small));
  EXPECT_FALSE(parse_int32("-2147483649", small));

  double d = 0;
  EXPECT_TRUE(parse_real("0.85", d));
  EXPECT_DOUBLE_EQ(d, 0.85);
  EXPECT_TRUE(parse_real("1e3", d));
  EXPECT_DOUBLE_EQ(d, 1000.0);
  EXPECT_TRUE(parse_real("-2", d));
  EXPECT_DOUBLE_EQ(d, -2.0);
  // Reals are held to the range of a float: -3.4e38 fits, but 1e39 is refused although a double
  // could hold it.
  EXPECT_TRUE(parse_real("-3.4e38", d));
  for (const char* bad : {"", "nan", "inf", "-inf", "1e999", "0.5.5", "one", "1e39", "-1e300"}) {
    EXPECT_FALSE(parse_real(bad, d)) << bad;
  }

  bool b = false;
  EXPECT_TRUE(parse_bool("true", b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(parse_bool("false", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(parse_bool("True", b));
  EXPECT_FALSE(parse_bool("1", b));
}

// Six digits hide the noise of a float widened to double: 0.85f becomes about 0.85000002 and
// prints as 0.85. Negative zero prints without its sign.
TEST(FormatReal, PrintsUpToSixSignificantDigits) {
  EXPECT_EQ(format_real(0.85f), "0.85");  // a float field read back as a double
  EXPECT_EQ(format_real(2.5), "2.5");
  EXPECT_EQ(format_real(1.0), "1");
  EXPECT_EQ(format_real(-0.0), "0");
  EXPECT_EQ(format_real(1.0 / 3.0), "0.333333");
  EXPECT_EQ(format_real(0.3f * 2.0f), "0.6");
  EXPECT_EQ(format_real(1e-7), "1e-07");
  EXPECT_EQ(format_real(123456789.0), "1.23457e+08");
}

TEST(ParseCommandLine, SplitsNameAndArguments) {
  CommandLine c;
  std::string reason;
  ASSERT_TRUE(parse_command_line("call /Canvas gameplay.onclickbutton 7", c, reason));
  EXPECT_EQ(c.name, "call");
  EXPECT_THAT(c.args, ElementsAre("/Canvas", "gameplay.onclickbutton", "7"));
  // A line with only a comment parses successfully with an empty name, clearing the "call" left in
  // c, so a caller must check for an empty name before running anything.
  ASSERT_TRUE(parse_command_line("   # nothing", c, reason));
  EXPECT_TRUE(c.name.empty());
}

}  // namespace
}  // namespace app
