// Content that must be refused however it is written: text that is not UTF-8, a second
// YAML document, tagged values, and files that resolve outside the content folder, which
// are refused without a byte of them being read or shown.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/data/content.hpp"
#include "engine/data/yaml_read.hpp"
#include "test_types.hpp"

namespace wb::test {
namespace {

namespace fs = std::filesystem;

// Builds content in memory or in a real temporary folder, runs check() and compares the whole list
// of error lines, place and wording included. The refused texts take turns as the one scene of a
// correct build list, so a single error line is expected for each. The link test needs real
// symlinks, hence a folder on disk, and asks for assets by path after the check. Registries are
// filled before Content::open and outlive the content. The order of errors is kept here because
// ElementsAre compares it.
std::vector<std::string> texts(const std::vector<LoadError>& errors) {
  std::vector<std::string> out;
  for (const LoadError& e : errors) {
    out.push_back(e.text());
  }
  return out;
}

// Owns a fresh temporary directory for the life of the object. remove_all deletes a symlink itself
// and does not follow it, so a Folder that links into another one leaves the other's files alone.
class Folder {
 public:
  Folder() {
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer
    // rather than a literal.
    std::string pattern = (fs::temp_directory_path() / "wb_content_XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  void write(const std::string& file, const std::string& text) const {
    // An ofstream creates a file but no directories, so scenes/ has to exist before
    // scenes/hall.yaml is opened.
    fs::create_directories((path_ / file).parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out when
    // write() returns.
    std::ofstream(path_ / file, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
struct Refused {
  const char* name;
  std::string text;
  std::string error;
};

void PrintTo(const Refused& r, std::ostream* os) {
  *os << r.name;
}

class RefusedText : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedText, IsAnErrorAtItsPlace) {
  TypeRegistry types;
  register_test_types(types);
  AssetKinds kinds;
  register_test_assets(kinds);
  auto content = Content::open(
      ContentFiles::memory(
          {{"build.yaml", "scenes:\n  - {build: 0, name: Hall, file: scenes/hall.yaml}\n"},
           {"scenes/hall.yaml", GetParam().text}}),
      types, kinds);
  EXPECT_THAT(texts(content->check()), ::testing::ElementsAre(GetParam().error));
  // A refused scene keeps its entry in the build list and is marked there as not ok.
  EXPECT_FALSE(content->build_list().at(0).ok);
}

// Places point at the start of the value, not at the bad byte: in NameNotUtf8 the quote is at
// column 11 and \xff at column 14. A literal is split where a hex digit follows an escape, since
// "\xaf" directly before "b" would be read as one longer escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedText,
    ::testing::Values(
        Refused{"NameNotUtf8",
                "objects:\n  - name: \"Ha\xff"
                "ll\"\n",
                "scenes/hall.yaml:2:11: expected text in UTF-8, found bytes that are not UTF-8"},
        Refused{"OverlongSlash",
                "objects:\n  - name: a\xc0\xaf"
                "b\n",
                "scenes/hall.yaml:2:11: expected text in UTF-8, found bytes that are not UTF-8"},
        Refused{"SurrogateHalf", "objects:\n  - name: Hall\n    tag: \xed\xa0\x80\n",
                "scenes/hall.yaml:3:10: expected text in UTF-8, found bytes that are not UTF-8"},
        Refused{"SecondDocument", "objects:\n  - name: Hall\n---\nobjects: []\n",
                "scenes/hall.yaml:3:1: expected one YAML document in the file, found a second"},
        Refused{"CommaWhereAValueStarts", ",\n---\nobjects: []\n",
                "scenes/hall.yaml:1:1: expected valid YAML, found ',' where no value can start"},
        Refused{"LoneComma", " ,",
                "scenes/hall.yaml:1:2: expected valid YAML, found ',' where no value can start"},
        Refused{"BinaryValue",
                "objects:\n  - name: Hall\n    components:\n      - type: Door\n"
                "        fields: {label: !!binary aGVsbG8=}\n",
                "scenes/hall.yaml:5:25: expected a plain value without a YAML tag, found the tag "
                "'!!binary'"},
        Refused{"LocalTag", "objects:\n  - !thing {name: Hall}\n",
                "scenes/hall.yaml:2:5: expected a plain value without a YAML tag, found the tag "
                "'!thing'"}),
    [](const auto& test) { return std::string(test.param.name); });

// The samples sit on the edges of UTF-8: f4 8f bf bf is U+10FFFF, the last code point, and f4 90
// 80 80 would be one past it. The bad ones also cover a lone continuation byte, a cut sequence,
// overlong forms and the surrogate U+DFFF.
TEST(ContentText, Utf8IsTakenAsItIs) {
  for (const char* good :
       {"", "Hall", "caf\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x90\x8d", "\xf4\x8f\xbf\xbf"}) {
    EXPECT_TRUE(is_utf8(good)) << good;
  }
  for (const char* bad : {"\x80", "\xc3", "\xc1\xbf", "\xe0\x80\xaf", "\xf4\x90\x80\x80",
                          "\xf5\x80\x80\x80", "\xed\xbf\xbf"}) {
    EXPECT_FALSE(is_utf8(bad)) << bad;
  }
}

// A folder whose files link to a secret outside it: the build list's scene, an asset a scene
// names, a stray file, and a folder of assets. Every one is refused by its path in the folder,
// and no error line shows what the secret holds.
TEST(ContentLinks, AFileResolvingOutsideTheFolderIsRefusedUnread) {
  Folder outside;
  // The list is left unclosed, so parsing this file would add a syntax error and break the exact
  // match below.
  outside.write("secret.yaml", "object:\n  name: SECRET-MARKER\nnot: [valid\n");
  outside.write("paints/red.yaml", "SECRET-MARKER\n");
  Folder folder;
  folder.write("build.yaml",
               "scenes:\n  - {build: 0, name: Hall, file: scenes/hall.yaml}\n"
               "  - {build: 1, name: Away, file: scenes/away.yaml}\n");
  folder.write("scenes/hall.yaml",
               "objects:\n  - name: Hall\n    components:\n      - type: Door\n"
               "        fields: {paint: paints/linked}\n");
  folder.write("paints/blue.yaml", "colour: [0, 0, 1]\n");
  fs::create_symlink(outside.path() / "secret.yaml", folder.path() / "scenes/away.yaml");
  fs::create_symlink(outside.path() / "secret.yaml", folder.path() / "paints/linked.yaml");
  fs::create_symlink(outside.path() / "secret.yaml", folder.path() / "notes.yaml");
  // This link has no line of its own in the expected errors; its refusal shows in the null asset
  // paints/deep/red at the end.
  fs::create_directory_symlink(outside.path() / "paints", folder.path() / "paints/deep");
  // A link that stays inside is an ordinary file, named by its own path.
  fs::create_symlink(folder.path() / "paints/blue.yaml", folder.path() / "paints/navy.yaml");

  TypeRegistry types;
  register_test_types(types);
  AssetKinds kinds;
  register_test_assets(kinds);
  auto content = Content::open(folder.path(), types, kinds);
  const std::vector<std::string> errors = texts(content->check());
  // scenes/away.yaml is reported twice, once where the build list names it and once as a file;
  // paints/linked.yaml likewise, as a file and from hall's field.
  EXPECT_THAT(
      errors,
      ::testing::ElementsAre(
          "build.yaml:3:34: expected a scene file inside the content folder, found a link that "
          "leads outside it",
          "notes.yaml:1:1: expected a file inside the content folder, found a link that leads "
          "outside it",
          "paints/linked.yaml:1:1: expected a file inside the content folder, found a link that "
          "leads outside it",
          "scenes/away.yaml:1:1: expected a file inside the content folder, found a link that "
          "leads outside it",
          "scenes/hall.yaml:5:25: expected an asset file paints/linked.yaml, found a link that "
          "leads outside the content folder"));
  for (const std::string& line : errors) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
  }
  EXPECT_NE(content->asset("paints/navy"), nullptr);
  EXPECT_EQ(content->asset("paints/deep/red"), nullptr);
}

}  // namespace
}  // namespace wb::test
