// The compact form of a parsed document: it rebuilds the document the parser made (kinds,
// scalars, plain or quoted, order), and a form that is damaged, cut short, of another layout or
// made for another text or program rebuilds nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/data/checked_record.hpp"
#include "engine/data/document_form.hpp"
#include "engine/data/yaml_read.hpp"

namespace wb::test {
namespace {

namespace fs = std::filesystem;

// Encodes parsed YAML into a compact byte string, decodes it under a key and compares the two
// trees node by node. The key carries the text's hash and length, so decoding needs the key the
// form was made with. The damage tests edit the bytes at fixed offsets: a 48-byte header with the
// checksum in its last eight bytes, then the body. Changes meant to reach the body's own bounds
// must be resealed last, after every other edit. The store test puts forms in a cache folder under
// names made from the text hash.
std::string kind_name(const YamlNode& n) {
  constexpr const char* kNames[] = {"null", "scalar", "list", "map"};
  // The kind's numeric value is the index, so this order must follow the enum's.
  return kNames[static_cast<int>(n.kind())];
}

// Why two documents differ, or empty when they are the same to every reader.
std::string difference(const YamlNode& a, const YamlNode& b, const std::string& at = "/") {
  // Kind comes first because the loop below picks list or map access from a alone and uses it on b
  // as well.
  if (a.kind() != b.kind()) {
    return at + ": kind " + kind_name(a) + " against " + kind_name(b);
  }
  if (a.is_plain() != b.is_plain()) {
    return at + ": plain against quoted";
  }
  if (a.is_scalar() && a.text() != b.text()) {
    return at + ": '" + std::string(a.text()) + "' against '" + std::string(b.text()) + "'";
  }
  // Equal sizes keep every index of the loop valid for b too.
  if (a.size() != b.size()) {
    return at + ": size " + std::to_string(a.size()) + " against " + std::to_string(b.size());
  }
  // The path grows with each level: the first entry of a root map is compared as /0/key/ for its
  // key and /0/ for its value. The first difference found is returned and ends the walk.
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string here = at + std::to_string(i) + "/";
    std::string d =
        a.is_list() ? difference(a[i], b[i], here) : difference(a.key(i), b.key(i), here + "key/");
    if (d.empty() && a.is_map()) {
      d = difference(a.value(i), b.value(i), here);
    }
    if (!d.empty()) {
      return d;
    }
  }
  return {};
}

YamlDocument parsed(const std::string& text) {
  std::vector<LoadError> errors;
  ErrorSink sink("t.yaml", errors);
  std::optional<YamlDocument> document = parse_yaml(text, sink);
  // A parse failure is recorded here, but the caller goes on with an empty document, so later
  // failures in the same test may only follow from this one.
  EXPECT_TRUE(document.has_value()) << (errors.empty() ? text : errors[0].text());
  return document ? std::move(*document) : YamlDocument();
}

// The first member is the same for every key made here, so two keys differ only through the hash
// and length of their texts.
FormKey key_of(const std::string& text) {
  return {7, fnv1a(text), text.size()};
}

// The document of `text` through its form, or why it did not come back the same.
std::string round_trip(const std::string& text) {
  const YamlDocument document = parsed(text);
  const std::optional<std::string> form = encode_document(document.root(), key_of(text));
  if (!form) {
    return "no form";
  }
  const std::optional<YamlDocument> back = decode_document(*form, key_of(text));
  if (!back) {
    return "not decoded";
  }
  return difference(document.root(), back->root());
}

TEST(DocumentForm, EveryContentFileComesBackAsParsed) {
  const char* source = std::getenv("WB_SOURCE_DIR");
  const fs::path content = fs::path(source ? source : ".") / "content";
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(content)) {
    if (entry.path().extension() != ".yaml") {
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(round_trip(text.str()), "") << entry.path().lexically_relative(content);
    ++files;
  }
  // Without a lower bound on the count, a wrong folder holding no YAML files would pass with
  // nothing compared.
  EXPECT_GT(files, 100u) << "the game's content folder was not found";
}

// Aliases come back as copies of what they name; the comparison looks at content and cannot tell a
// copy from a shared node.
TEST(DocumentForm, EveryKindOfValueComesBackAsParsed) {
  for (const char* text : {
           "",
           "~",
           "plain",
           "'quoted'",
           "\"a\\ttab \\u00e9\"",
           "a: 1\nb: 'x'\nc: ~\nd:\n",
           "[1, [2, [3, []]], {}, {k: v}]",
           "- block\n- - nested\n  - items\n- {flow: map}\n",
           "? [complex, key]\n: value\n3: three\n",
           "text: |\n  line one\n  line two\nfolded: >\n  a\n  b\n",
           "base: &b {x: 1}\nuse: *b\nlist: [*b, *b]\n",
           "z: 1\na: 2\nm: 3\n",  // order as written, not sorted
           "empty: ''\nspaces: '  '\nunicode: héllo wörld ✓\n",
       }) {
    EXPECT_EQ(round_trip(text), "") << text;
  }
}

// Rewrites the form's checksum (over the header before it, then the body), so that only the
// form's own bounds stand in the way.
std::string resealed(std::string form) {
  constexpr std::size_t kChecksumAt = 40;
  constexpr std::size_t kHeader = 48;
  const std::string_view all(form);
  // The hash of bytes 0 to 39 seeds the hash of the body, and the checksum's own bytes 40 to 47
  // are left out. The form must have at least 48 bytes, or substr throws.
  const std::uint64_t sum = fnv1a(all.substr(kHeader), fnv1a(all.substr(0, kChecksumAt)));
  // Stored with the low byte first: byte 40 takes bits 0 to 7 of the sum and byte 47 bits 56 to
  // 63.
  for (int i = 0; i < 8; ++i) {
    form[kChecksumAt + i] = static_cast<char>((sum >> (8 * i)) & 0xffu);
  }
  return form;
}

// The form with one byte flipped by `mask`.
std::string flipped(std::string form, std::size_t at, unsigned char mask) {
  // XOR with a non-zero mask changes the byte whatever it held, so the damage cannot be a no-op;
  // at() throws when the offset lies outside the form.
  form.at(at) = static_cast<char>(static_cast<unsigned char>(form.at(at)) ^ mask);
  return form;
}

// apply takes the form by value and returns the damaged copy, so the sound form stays as it was.
struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class DamagedForm : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedForm, RebuildsNothing) {
  const std::string text = "objects:\n  - name: Gate\n    position: [1, 2, 3]\n    tag: 'x'\n";
  const std::optional<std::string> form = encode_document(parsed(text).root(), key_of(text));
  ASSERT_TRUE(form.has_value());
  // The untouched form must decode first; otherwise a refusal below would say nothing about the
  // damage.
  ASSERT_TRUE(decode_document(*form, key_of(text)).has_value());
  EXPECT_FALSE(decode_document(GetParam().apply(*form), key_of(text)).has_value());
}

// The offsets follow the header: version at 7, program at 8, text hash at 16, text size at 24,
// node count at 32, and the root's kind byte at 48. Resealed cases carry a matching checksum, so
// the refusal has to come from another check.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedForm,
    ::
        testing::
            Values(
                Damage{"Empty", [](std::string) { return std::string(); }},
                Damage{"HeaderOnly", [](std::string f) { return f.substr(0, 48); }},
                Damage{"CutShort", [](std::string f) { return f.substr(0, f.size() - 3); }},
                Damage{"CutShortAndResealed",
                       [](std::string f) { return resealed(f.substr(0, f.size() - 3)); }},
                Damage{"AByteAdded", [](std::string f) { return f + "x"; }},
                Damage{"AByteAddedAndResealed", [](std::string f) { return resealed(f + "\x01"); }},
                Damage{"ABodyByteChanged",
                       [](std::string f) { return flipped(f, f.size() - 2, 0x20); }},
                Damage{"AnotherVersion",
                       [](std::string f) { return flipped(f, 7, 0x03); }},  // version 1 → 2
                Damage{"AnotherProgram", [](std::string f) { return flipped(f, 8, 1); }},
                Damage{"AnotherText", [](std::string f) { return flipped(f, 16, 1); }},
                Damage{"AnotherTextSize", [](std::string f) { return flipped(f, 24, 1); }},
                Damage{"MoreNodesClaimed", [](std::string f) { return flipped(f, 32, 0x80); }},
                Damage{"AHugeCountResealed",
                       [](std::string f) {
                         // The root mapping's entry count, just after its kind byte.
                         f.replace(49, 1, "\xff\xff\xff\xff\x0f");
                         // One count byte became five, so the rest of the body moved by four bytes
                         // and the checksum must be made anew.
                         return resealed(f);
                       }},
                Damage{"AnUnknownKindResealed",
                       [](std::string f) { return resealed(flipped(f, 48, 0xc0)); }},
                Damage{
                    "Foreign",
                    [](std::string) {
                      // This form is undamaged and sealed with its own key; it is refused because
                      // decoding asks with the key of the other text.
                      const std::string other = "other: text\n";
                      return encode_document(parsed(other).root(), key_of(other)).value();
                    }}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST(DocumentForm, AScalarLongerThanWhatIsLeftIsRefused) {
  const std::string text = "abc";
  std::string form = encode_document(parsed(text).root(), key_of(text)).value();
  // Header, kind byte, length byte and three characters make 53 bytes. Pinning this ensures that
  // offset 49 below really is the length.
  ASSERT_EQ(form.size(), 48u + 1 + 1 + 3);
  form[49] = 100;  // the scalar's length
  EXPECT_FALSE(decode_document(resealed(form), key_of(text)).has_value());
}

TEST(DocumentForm, NestingDeeperThanTheParserAllowsIsRefused) {
  // Forged: the parser refuses such a document, so no check could have made its form.
  std::string body;
  // Each list adds two bytes and one level. With the 64 levels the parser allows, this makes 72
  // lists, 8 past the bound.
  for (int i = 0; i < kMaxYamlDepth + 8; ++i) {
    body += "\x06\x01";  // a flow-less sequence tagged "?" holding one item
  }
  body += "\x05\x01x";  // a plain scalar "x"
  // The header is borrowed from a real form, so the fields not rewritten below are still valid for
  // the key of "a".
  std::string form = encode_document(parsed("a").root(), key_of("a")).value().substr(0, 48);
  // The count must match the body, or that alone could cause the refusal: kMaxYamlDepth + 8 lists
  // and one scalar.
  const auto nodes = static_cast<std::uint64_t>(kMaxYamlDepth + 9);
  for (int i = 0; i < 8; ++i) {
    form[32 + i] = static_cast<char>((nodes >> (8 * i)) & 0xffu);
  }
  FormKey key = key_of("a");
  // The size is changed in both the key and the header, since a mismatch between them would be
  // refused before the nesting is looked at.
  key.text_size = 1000;  // room for the forged body
  for (int i = 0; i < 8; ++i) {
    form[24 + i] = static_cast<char>((key.text_size >> (8 * i)) & 0xffu);
  }
  EXPECT_FALSE(decode_document(resealed(form + body), key).has_value());
}

TEST(DocumentForm, ADocumentThatAliasesBlowUpKeepsNoForm) {
  // Small text, but every alias is a copy in the form.
  std::string text =
      "a: &a [x, x, x, x, x, x, x, x, x, x]\nb: &b [*a, *a, *a, *a, *a, *a, *a, *a]\n"
      "c: [*b, *b, *b, *b, *b, *b, *b, *b]\n";
  // The text is just over 100 bytes, yet x occurs 10 times in a, 80 in b and 640 in c, so 730
  // scalars would have to be written.
  EXPECT_FALSE(encode_document(parsed(text).root(), key_of(text)).has_value());
}

TEST(DocumentFormStore, AStoredFormReadsBackAndOthersAreRemoved) {
  std::string pattern = (fs::temp_directory_path() / "wb_forms_XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  const std::string a = "a: 1\n";
  const std::string b = "b: 2\n";
  CacheFolder cache(folder, "forms");
  ASSERT_TRUE(cache.keep(form_name(key_of(a).text_hash),
                         encode_document(parsed(a).root(), key_of(a)).value()));
  ASSERT_TRUE(cache.keep(form_name(key_of(b).text_hash),
                         encode_document(parsed(b).root(), key_of(b)).value()));
  std::optional<std::string> back = read_form(cache, key_of(a));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(round_trip(a), "");
  EXPECT_EQ(difference(decode_document(*back, key_of(a))->root(), parsed(a).root()), "");
  // The set names the hashes to keep; a's form goes because its hash is absent.
  remove_forms_except(cache, {key_of(b).text_hash});
  EXPECT_FALSE(read_form(cache, key_of(a)).has_value());
  EXPECT_TRUE(read_form(cache, key_of(b)).has_value());
  // The count covers every entry in the folder, so a leftover temporary file would fail here as
  // well as a's form.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "forms"), fs::directory_iterator()), 1)
      << "nothing is left aside";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace wb::test
