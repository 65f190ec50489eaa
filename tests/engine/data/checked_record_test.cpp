// The record of a clean content check: a start with the same files and program believes it
// and parses each scene only when it loads; any changed, added or removed file, another
// program, or a damaged record means a full check again, which refuses broken content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/checked_record.hpp"
#include "engine/data/content.hpp"
#include "engine/data/document_form.hpp"
#include "engine/data/yaml_read.hpp"
#include "test_types.hpp"

namespace wb::test {
namespace {

namespace fs = std::filesystem;

constexpr double kDt = 1.0 / 60.0;

fs::path good_folder() {
  // When the variable is unset the path is relative, so the tests then have to run from the top of
  // the source tree.
  const char* root = std::getenv("WB_SOURCE_DIR");
  return fs::path(root ? root : ".") / "tests/engine/data/testdata/good";
}

// Reads the bytes unchanged, which hashes and forms depend on. A file that cannot be opened gives
// an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
  // Lets a test add a file in a folder that does not exist yet. The stream below is a temporary,
  // so it is closed, and its text written out, before the function returns.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class CheckedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so it needs a string it can change. Each test
    // gets a folder of its own, and with it a record of its own.
    std::string pattern = (fs::temp_directory_path() / "wb_checked_XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    // The tests break and remove files, so they work on a copy of the test data.
    fs::copy(good_folder(), content_dir(), fs::copy_options::recursive);
    register_test_types(types_);
    register_test_assets(kinds_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path content_dir() const { return root_ / "content"; }
  // Kept beside the content and not inside it, so that writing the record does not itself change
  // the folder being checked.
  fs::path record_dir() const { return root_ / "record"; }

  // Opens the folder as a start does, and runs its check.
  std::unique_ptr<Content> start(const std::string& program = "test program 1") {
    auto content = Content::open(content_dir(), types_, kinds_, {record_dir(), program});
    // errors_ describes the latest start only; a test that needs an earlier start's errors has to
    // look at them before it starts again.
    errors_.clear();
    for (const LoadError& e : content->check()) {
      errors_.push_back(e.text());
    }
    return content;
  }

  // The roots of a scene once built, by name.
  std::vector<std::string> roots_of(const Content& content, const char* scene) {
    World world;
    // The order matters: install makes the scenes known to the world, load_scene asks for one by
    // name, and the frame carries the load out. Names are copied because the objects go when this
    // world does.
    content.install(world);
    EXPECT_TRUE(world.load_scene(scene));
    world.frame(kDt);
    std::vector<std::string> names;
    for (Object* r : world.roots()) {
      names.push_back(r->name());
    }
    return names;
  }

  fs::path root_;
  TypeRegistry types_;
  AssetKinds kinds_;
  std::vector<std::string> errors_;
};

TEST_F(CheckedContent, AnUnchangedFolderIsBelievedAndStillBuildsEveryScene) {
  {
    auto first = start();
    EXPECT_FALSE(first->checked_before());
    EXPECT_THAT(errors_, ::testing::IsEmpty());
  }
  ASSERT_TRUE(fs::exists(checked_record_path(record_dir())));
  auto second = start();
  EXPECT_TRUE(second->checked_before());
  EXPECT_THAT(errors_, ::testing::IsEmpty());
  // Opened without a record folder, so it serves as the reference: the believed folder has to
  // build the same roots as one that never relied on a record.
  auto eager = Content::open(content_dir(), types_, kinds_);
  for (const char* scene : {"Hall", "Yard"}) {
    EXPECT_EQ(roots_of(*second, scene), roots_of(*eager, scene)) << scene;
  }
}

TEST_F(CheckedContent, ABelievedFolderBuildsTheTextItHashedNotWhatChangedSince) {
  start();
  auto believed = start();
  ASSERT_TRUE(believed->checked_before());
  // Yard has not been built yet when its file changes, so the roots below show whether a scene
  // loaded late goes back to the disk.
  write_file(content_dir() / "scenes/yard.yaml", "objects: [{name: Other}]\n");
  const std::vector<std::string> roots = roots_of(*believed, "Yard");
  EXPECT_THAT(roots, ::testing::Contains("Gate"));
  EXPECT_THAT(roots, ::testing::Not(::testing::Contains("Other")));
}

// Each change after a clean check: the next start checks everything and finds the fault.
struct Change {
  const char* name;
  std::function<void(const fs::path& content)> make;
  // Relative to the content folder, and not always the file that was changed: removing
  // paints/blue.yaml is reported in scenes/hall.yaml, which uses it.
  std::string error_file;  // the file the error is reported in
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class CheckedContentChange : public CheckedContent, public ::testing::WithParamInterface<Change> {};

TEST_P(CheckedContentChange, IsCheckedAgainAndRefused) {
  start();
  // The folder has to start out clean, or the errors found later would say nothing about the
  // change.
  ASSERT_THAT(errors_, ::testing::IsEmpty());
  GetParam().make(content_dir());
  auto again = start();
  EXPECT_FALSE(again->checked_before());
  ASSERT_THAT(errors_, ::testing::Not(::testing::IsEmpty()));
  // Looks for one error in the right file and allows others, since a single fault may be reported
  // in more than one place.
  EXPECT_THAT(errors_, ::testing::Contains(::testing::StartsWith(GetParam().error_file + ":")));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CheckedContentChange,
    ::testing::Values(
        Change{"ASceneBroken",
               [](const fs::path& c) {
                 // This is well-formed YAML whose component type is refused. The last change of
                 // the list, with its unclosed bracket, fails already as YAML.
                 write_file(c / "scenes/yard.yaml",
                            "objects:\n  - name: Yard\n    components:\n      - type: Nope\n");
               },
               "scenes/yard.yaml"},
        Change{"ATemplateItUsesBroken",
               [](const fs::path& c) {
                 write_file(c / "templates/guard.yaml", "object: {name: Guard, colour: 3}\n");
               },
               "templates/guard.yaml"},
        Change{"AnAssetItUsesRemoved",
               [](const fs::path& c) { fs::remove(c / "paints/blue.yaml"); }, "scenes/hall.yaml"},
        Change{"ABrokenFileAdded",
               [](const fs::path& c) { write_file(c / "notes/todo.yaml", "a: [1, 2\n"); },
               "notes/todo.yaml"}),
    [](const ::testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

TEST_F(CheckedContent, AnotherProgramChecksAgain) {
  start("test program 1");
  // This start is not believed, but it leaves a record under the new stamp, which is why the next
  // one is.
  EXPECT_FALSE(start("test program 2")->checked_before());
  EXPECT_TRUE(start("test program 2")->checked_before());
}

TEST_F(CheckedContent, AProgramWithOtherTypesOrAssetKindsChecksAgain) {
  start();
  // Neither the files nor the program stamp change here. Registering one more asset kind is enough
  // to make the record count as another program's.
  kinds_.add("ink", "inks",
             [](const YamlNode&, const std::string&, ErrorSink&) { return AssetPtr(); });
  EXPECT_FALSE(start()->checked_before());
  EXPECT_TRUE(start()->checked_before());
}

TEST_F(CheckedContent, AStartWithoutAProgramStampKeepsNoRecord) {
  EXPECT_FALSE(start("")->checked_before());
  // With no record on disk, a later start has nothing to believe either.
  EXPECT_FALSE(fs::exists(checked_record_path(record_dir())));
}

// Each damage to the record: it is not believed, the folder is checked, and the record is
// written again whole.
struct Damage {
  const char* name;
  // Takes the whole text of a good record and returns the text to put in its place.
  std::function<std::string(std::string)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class DamagedRecord : public CheckedContent, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecord, IsIgnoredAndWrittenAgain) {
  start();
  const fs::path record = checked_record_path(record_dir());
  // The content stays as it was, so the start that follows has to find no errors even though it
  // does not believe the record. The last start then shows that a good record was written again.
  write_file(record, GetParam().apply(read_file(record)));
  auto after = start();
  EXPECT_FALSE(after->checked_before());
  EXPECT_THAT(errors_, ::testing::IsEmpty());
  EXPECT_TRUE(start()->checked_before());
}

// A line's hash digit changed; the checksum no longer agrees.
std::string flip_a_hash(std::string text) {
  // Finds the line that begins with "files " and steps past its end to the first character of the
  // next line. In "\nfiles 2\n7f" the first newline is at 0 and the second at 8, so `line` is 9,
  // the '7'. This needs a "files " line that is not the first one and an entry below it.
  const std::size_t at = text.find("\nfiles ");
  const std::size_t line = text.find('\n', at + 1) + 1;
  // Picks a digit that is sure to differ, while the line keeps its length and still reads as a
  // hash.
  text[line] = text[line] == '0' ? '1' : '0';
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRecord,
    ::testing::Values(
        Damage{"Empty", [](std::string) { return std::string(); }},
        Damage{"CutInHalf", [](std::string text) { return text.substr(0, text.size() / 2); }},
        Damage{"LastByteGone", [](std::string text) { return text.substr(0, text.size() - 1); }},
        Damage{"AHashChanged", flip_a_hash},
        Damage{"ALineAdded", [](std::string text) { return "0000000000000000 x.yaml\n" + text; }},
        Damage{"Foreign", [](std::string) { return std::string("not a record\nsum 0\n"); }}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

// The documents of a folder checked before come from the forms the clean check left, not
// from parsing; a form that cannot be used leaves its file to be parsed, and is made again.
class CheckedForms : public CheckedContent {
 protected:
  // Every YAML file of the folder: start_and_build loads them all.
  std::size_t yaml_files() const {
    std::size_t n = 0;
    // Searches subfolders too, and counts by adding the comparison's result as 0 or 1.
    for (const auto& entry : fs::recursive_directory_iterator(content_dir())) {
      n += entry.path().extension() == ".yaml";
    }
    return n;
  }
  // Opens the folder and builds both scenes (and the template no scene uses); the roots of
  // each scene.
  std::vector<std::vector<std::string>> start_and_build(std::size_t* rebuilt = nullptr) {
    auto content = start();
    // Documents are loaded when asked for, so this template is fetched by hand; otherwise the
    // count of rebuilt documents could never reach yaml_files().
    EXPECT_NE(content->find_template("templates/squad"), nullptr);
    std::vector<std::vector<std::string>> out = {roots_of(*content, "Hall"),
                                                 roots_of(*content, "Yard")};
    // Read only after both scenes are built, because the count grows as documents are loaded.
    if (rebuilt) {
      *rebuilt = content->rebuilt_documents();
    }
    return out;
  }
  std::vector<std::vector<std::string>> eager_roots() {
    auto eager = Content::open(content_dir(), types_, kinds_);
    return {roots_of(*eager, "Hall"), roots_of(*eager, "Yard")};
  }
  // The key a start gives the form of a file of the folder.
  FormKey key_of(const std::string& file) const {
    // The program part of the key comes from the record on disk, so a start has to have written
    // one already. The hash and the size come from the file's present text, so the key changes
    // once the file is edited.
    const std::optional<CheckedRecord> record =
        decode_checked_record(read_file(checked_record_path(record_dir())));
    EXPECT_TRUE(record.has_value());
    const std::string text = read_file(content_dir() / file);
    // If the record cannot be read, the check above has already failed the test; the 0 only avoids
    // reading an empty optional.
    return {record ? record->program : 0, fnv1a(text), text.size()};
  }
  // Stores as `file`'s form the form of another text.
  void forge_form(const std::string& file, const std::string& text) {
    std::vector<LoadError> ignored;
    ErrorSink sink(file, ignored);
    // The key is that of the file's real text while the body comes from `text`, so the stored form
    // passes as the file's own.
    const FormKey key = key_of(file);
    write_file(form_path(record_dir(), key.text_hash),
               encode_document(parse_yaml(text, sink)->root(), key).value());
  }
};

TEST_F(CheckedForms, ABelievedStartRebuildsEveryDocumentItLoads) {
  // Starts at 1 so that the 0 expected below must have been written by the call. The other tests
  // that expect 0 do the same.
  std::size_t rebuilt = 1;
  start_and_build(&rebuilt);
  EXPECT_EQ(rebuilt, 0u) << "the first start parses and checks";
  EXPECT_EQ(start_and_build(&rebuilt), eager_roots());
  EXPECT_EQ(rebuilt, yaml_files());
  EXPECT_THAT(errors_, ::testing::IsEmpty());
}

TEST_F(CheckedForms, ABelievedStartBuildsWhatTheFormHolds) {
  start();
  // The YAML file itself is untouched, so a root named Forged can have come only from the stored
  // form.
  forge_form("scenes/yard.yaml", "objects: [{name: Forged}]\n");
  EXPECT_THAT(start_and_build()[1], ::testing::ElementsAre("Forged"));
}

TEST_F(CheckedForms, ErrorsInARebuiltDocumentAreLookedForInItsText) {
  start();
  // A form that a loader finds fault with, and that has no positions for the fault.
  forge_form("scenes/yard.yaml", "objects: [{name: Gate, components: [{type: Nope}]}]\n");
  auto content = start();
  // The loader meets the type Nope in the rebuilt document, goes back to the file's text and finds
  // no fault there, so Yard gets its real roots and no error is reported.
  EXPECT_EQ(roots_of(*content, "Yard"), eager_roots()[1]);
  EXPECT_THAT(content->errors(), ::testing::IsEmpty());
  EXPECT_EQ(content->rebuilt_documents(), 1u) << "build.yaml; the scene came from its text";
  std::size_t rebuilt = 0;
  EXPECT_EQ(start_and_build(&rebuilt)[1], eager_roots()[1]);
  EXPECT_EQ(rebuilt, yaml_files()) << "the form was made again from the text";
}

struct FormDamage {
  const char* name;
  // `form` belongs to scenes/yard.yaml and is the one to damage; `other_form` belongs to
  // scenes/hall.yaml and is only read from.
  std::function<void(const fs::path& form, const fs::path& other_form)> apply;
};

void PrintTo(const FormDamage& d, std::ostream* os) {
  *os << d.name;
}

class DamagedFormOnDisk : public CheckedForms, public ::testing::WithParamInterface<FormDamage> {};

TEST_P(DamagedFormOnDisk, LeavesTheFileToBeParsedAndIsMadeAgain) {
  start();
  // Forms are found by the hash of the text they were made from, so the path is worked out from
  // the file's content and not from its name.
  const fs::path form = form_path(record_dir(), key_of("scenes/yard.yaml").text_hash);
  const fs::path other = form_path(record_dir(), key_of("scenes/hall.yaml").text_hash);
  ASSERT_TRUE(fs::exists(form));
  GetParam().apply(form, other);
  std::size_t rebuilt = 0;
  EXPECT_EQ(start_and_build(&rebuilt), eager_roots());
  EXPECT_TRUE(errors_.empty());
  // Damage to a form does not make the start distrust the record: every other document is still
  // rebuilt, and only yard.yaml is parsed.
  EXPECT_EQ(rebuilt, yaml_files() - 1);
  start_and_build(&rebuilt);
  EXPECT_EQ(rebuilt, yaml_files()) << "the parsed file's form was stored again";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFormOnDisk,
    ::testing::Values(
        FormDamage{"Removed", [](const fs::path& f, const fs::path&) { fs::remove(f); }},
        FormDamage{"Emptied", [](const fs::path& f, const fs::path&) { write_file(f, ""); }},
        FormDamage{"CutShort",
                   [](const fs::path& f, const fs::path&) {
                     const std::string form = read_file(f);
                     // Only the last five bytes go, so the header at the front is still whole.
                     write_file(f, form.substr(0, form.size() - 5));
                   }},
        FormDamage{"AByteChanged",
                   [](const fs::path& f, const fs::path&) {
                     std::string form = read_file(f);
                     // Flips a single bit, so the byte is sure to change while the length stays
                     // the same. The index is inside the form only if that is longer than 48
                     // bytes, and then it is at least 48, past the hash and size in bytes 16 to
                     // 31.
                     form[form.size() / 2 + 24] ^= 0x10;
                     write_file(f, form);
                   }},
        FormDamage{
            "AnotherFilesForm",
            [](const fs::path& f, const fs::path& other) { write_file(f, read_file(other)); }},
        // Another file's form whose header says it was made from this file's text (its hash
        // and size, bytes 16 to 31): the checksum covers the header too.
        FormDamage{"AnotherFilesFormClaimingThisText",
                   [](const fs::path& f, const fs::path& other) {
                     const std::string mine = read_file(f);
                     std::string theirs = read_file(other);
                     // Sixteen bytes replace sixteen, so everything after them keeps its place and
                     // the length does not change.
                     theirs.replace(16, 16, mine.substr(16, 16));
                     write_file(f, theirs);
                   }},
        FormDamage{"NotAForm",
                   [](const fs::path& f, const fs::path&) { write_file(f, "objects: []\n"); }}),
    [](const ::testing::TestParamInfo<FormDamage>& p) { return std::string(p.param.name); });

// The first start after one file changed checks everything, but writes only that file's form:
// the others are on disk already, byte for byte, and stay the very files they were.
TEST_F(CheckedForms, AChangedFileRewritesOnlyItsOwnForm) {
  start();
  std::map<fs::path, ino_t> before;
  for (const auto& entry : fs::directory_iterator(record_dir() / "forms")) {
    // `struct` is needed because the function stat has the same name and would hide the type.
    struct stat st {};
    ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
    // The inode number tells whether the very same file is still there. A form replaced by a new
    // file of equal content would look unchanged if only the bytes were compared.
    before[entry.path()] = st.st_ino;
  }
  // Has to be worked out before the edit, because key_of hashes the text the file holds at that
  // moment.
  const fs::path changed = form_path(record_dir(), key_of("scenes/yard.yaml").text_hash);
  write_file(content_dir() / "scenes/yard.yaml", "objects: [{name: Changed}]\n");
  start();
  ASSERT_THAT(errors_, ::testing::IsEmpty());
  // The same call now gives another path, since both the file's text and the record have been
  // renewed.
  ASSERT_TRUE(fs::exists(form_path(record_dir(), key_of("scenes/yard.yaml").text_hash)));
  for (const auto& [form, inode] : before) {
    if (form == changed) {
      EXPECT_FALSE(fs::exists(form)) << "the old text's form goes";
      continue;
    }
    struct stat st {};
    ASSERT_EQ(::stat(form.c_str(), &st), 0) << form;
    EXPECT_EQ(st.st_ino, inode) << form << " was written again";
  }
}

TEST_F(CheckedForms, AChangedFileIsParsedAndCheckedAndItsOldFormGoes) {
  start();
  const fs::path old_form = form_path(record_dir(), key_of("scenes/yard.yaml").text_hash);
  write_file(content_dir() / "scenes/yard.yaml", "objects: [{name: Changed}]\n");
  std::size_t rebuilt = 1;
  EXPECT_THAT(start_and_build(&rebuilt)[1], ::testing::ElementsAre("Changed"));
  // One changed file makes the whole folder be checked again, and in that start every document is
  // parsed, even those whose forms are still good.
  EXPECT_EQ(rebuilt, 0u);
  EXPECT_FALSE(fs::exists(old_form));
  EXPECT_THAT(start_and_build(&rebuilt)[1], ::testing::ElementsAre("Changed"));
  EXPECT_EQ(rebuilt, yaml_files());
  // One form for each file means that nothing is left over from the old text. As forms are named
  // by the hash of their text, the count also relies on no two files having the same content.
  EXPECT_EQ(std::distance(fs::directory_iterator(record_dir() / "forms"), fs::directory_iterator()),
            static_cast<std::ptrdiff_t>(yaml_files()));
}

TEST(CheckedRecordFile, ARecordReadsBackAsWritten) {
  CheckedRecord record;
  record.program = 42;
  // The space in the second name must not be taken for the end of a field, and the largest 64-bit
  // hash has to come back with all its digits.
  record.files = {{"build.yaml", 1}, {"scenes/a b.yaml", 0xffffffffffffffffull}};
  std::optional<CheckedRecord> back = decode_checked_record(encode_checked_record(record));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->program, record.program);
  EXPECT_EQ(back->files, record.files);
  EXPECT_EQ(back->folder_hash(), record.folder_hash());
}

}  // namespace
}  // namespace wb::test
