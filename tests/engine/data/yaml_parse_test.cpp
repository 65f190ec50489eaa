// The YAML reader's nodes and their places: what each kind of writing reads as, and the line
// and column every error message names (columns in bytes, an empty value where the next
// thing written begins).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/yaml_read.hpp"

namespace wb::test {
namespace {

// One row of the table: a text to parse, the way to one node in it, and what that node must
// report.
struct Read {
  const char* name;
  std::string text;
  // Steps to the node: "k:NAME" the value of a key, "i:N" a list item.
  std::vector<std::string> path;
  YamlNode::Kind kind;
  // True in the rows only for a scalar written without quotes or a tag. Nulls, maps and lists are
  // expected to give false.
  bool plain;
  int line;
  // Lines and columns both count from 1. A tag or an anchor belongs to its node, so "a: ! 12" is
  // placed at the "!" in column 4, not at the 12.
  int column;
};

// GoogleTest finds this overload by argument type and uses it to print a parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const Read& r, std::ostream* os) {
  *os << r.name;
}

class ReadNode : public ::testing::TestWithParam<Read> {};

TEST_P(ReadNode, HasItsKindAndPlace) {
  const Read& r = GetParam();
  std::vector<LoadError> errors;
  ErrorSink sink("t.yaml", errors);
  std::optional<YamlDocument> document = parse_yaml(r.text, sink);
  // The error list can be empty even when parsing fails unexpectedly, so it is tested before its
  // first entry is printed.
  ASSERT_TRUE(document.has_value()) << (errors.empty() ? "" : errors[0].text());
  YamlNode node = document->root();
  for (const std::string& step : r.path) {
    // The first letter picks the kind of step and the rest starts at index 2: "k:top" looks up key
    // "top", "i:3" takes item 3, the fourth in the list.
    node = step[0] == 'k' ? node.get(step.substr(2)) : node[std::stoul(step.substr(2))];
  }
  EXPECT_EQ(node.kind(), r.kind);
  EXPECT_EQ(node.is_plain(), r.plain);
  EXPECT_EQ(node.mark().line, r.line);
  EXPECT_EQ(node.mark().column, r.column);
}

using K = YamlNode::Kind;

// Columns can be counted from the texts. In NullWords the list opens at column 4 and its items
// start at 5, 8, 14 and 20, so item 3 is at 20. In ColumnsInBytesInFlow the two euro signs fill
// columns 5 to 10, the comma is 11 and y is 13; counting characters would give 9. An empty last
// value is placed at the end of the text, one line below the final key. Row names become test
// names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNode,
    ::testing::Values(
        Read{"PlainScalar", "a: 12\n", {"k:a"}, K::scalar, true, 1, 4},
        Read{"QuotedScalar", "a: '12'\n", {"k:a"}, K::scalar, false, 1, 4},
        Read{"BangMakesAString", "a: ! 12\n", {"k:a"}, K::scalar, false, 1, 4},
        Read{"NullWords",
             "a: [~, null, Null, NULL, 'null']\n",
             {"k:a", "i:3"},
             K::null,
             false,
             1,
             20},
        Read{"QuotedNullIsText", "a: [~, 'null']\n", {"k:a", "i:1"}, K::scalar, false, 1, 8},
        Read{"BlockMapStartsAtItsFirstKey", "top:\n  x: 1\n", {"k:top"}, K::map, false, 2, 3},
        Read{"IndentlessList", "top:\n- 1\n- 2\n", {"k:top"}, K::list, false, 2, 1},
        // Columns count bytes: "é" is two, "€" three.
        Read{"ColumnsInBytes",
             "a: caf\xc3\xa9\nb: \xe2\x82\xac [x, y]\n",
             {"k:b"},
             K::scalar,
             true,
             2,
             4},
        Read{"ColumnsInBytesInFlow",
             "b: [\xe2\x82\xac\xe2\x82\xac, y]\n",
             {"k:b", "i:1"},
             K::scalar,
             true,
             1,
             13},
        Read{"ByteOrderMarkNotCounted",
             "\xef\xbb\xbf"
             "a: 1\n",
             {"k:a"},
             K::scalar,
             true,
             1,
             4},
        // A value written as nothing stands where the next thing written begins.
        Read{"EmptyValueAtTheNextKey", "a:\n# note\nb: 1\n", {"k:a"}, K::null, false, 3, 1},
        Read{"EmptyItemAtTheNextDash",
             "l:\n  - x\n  -\n  - y\n",
             {"k:l", "i:1"},
             K::null,
             false,
             4,
             3},
        Read{"EmptyFlowValueAtTheComma", "{a: , b: 1}\n", {"k:a"}, K::null, false, 1, 5},
        Read{"EmptyValueAtTheEnd", "a: 1\nb:\n", {"k:b"}, K::null, false, 3, 1},
        Read{"AnAliasIsItsAnchor", "a: &x [1]\nb: *x\n", {"k:b"}, K::list, false, 1, 4}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ReadYaml, AnEmptyFileIsANullRoot) {
  // Nothing at all, only a comment, and a bare document marker all parse successfully. A missing
  // document is kept for syntax errors, so callers must test the root for null.
  for (const char* text : {"", "# only a comment\n", "---\n"}) {
    std::vector<LoadError> errors;
    ErrorSink sink("t.yaml", errors);
    std::optional<YamlDocument> document = parse_yaml(text, sink);
    ASSERT_TRUE(document.has_value()) << text;
    EXPECT_TRUE(document->root().is_null()) << text;
  }
}

TEST(ReadYaml, RepeatedKeysAreKeptInOrder) {
  std::vector<LoadError> errors;
  ErrorSink sink("t.yaml", errors);
  std::optional<YamlDocument> document = parse_yaml("z: 1\na: 2\nz: 3\n", sink);
  ASSERT_TRUE(document.has_value());
  const YamlNode root = document->root();
  // Both z entries count, so the size is 3 and not the number of different keys.
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root.key(2).text(), "z");
  EXPECT_EQ(root.value(2).text(), "3");
  // Lookup by name gives the first of the repeated keys, "1"; the later "3" can be reached only by
  // index. This lets a caller notice a duplicate.
  EXPECT_EQ(root.get("z").text(), "1");
}

TEST(ReadYaml, SyntaxErrorsNameTheirPlace) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a: [1, 2\nb: 3\n",
       "t.yaml:2:2: expected valid YAML, found a syntax error: did not find "
       "expected ',' or ']'"},
      {"a: {\xc3\xa9: 1, b: [x}\n",
       "t.yaml:1:17: expected valid YAML, found a syntax error: "
       "did not find expected ',' or ']'"},
      {"a: *nowhere\n",
       "t.yaml:1:4: expected valid YAML, found a syntax error: the alias "
       "'*nowhere' names no anchor before it"},
      {"a: 1\n\x01\n",
       "t.yaml:2:1: expected valid YAML, found a syntax error: control "
       "characters are not allowed"},
  };
  for (const auto& [text, error] : cases) {
    std::vector<LoadError> errors;
    ErrorSink sink("t.yaml", errors);
    EXPECT_FALSE(parse_yaml(text, sink).has_value()) << text;
    // Parsing stops at the first syntax error, so each text gives exactly one message and no
    // document.
    ASSERT_EQ(errors.size(), 1u) << text;
    EXPECT_EQ(errors[0].text(), error);
  }
}

}  // namespace
}  // namespace wb::test
