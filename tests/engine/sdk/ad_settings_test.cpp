// The `ads` sub-commands and the settings file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/text_lines.hpp"
#include "engine/sdk/ad_settings.hpp"
#include "engine/sdk/admob/network.hpp"
#include "engine/sdk/vexa/network.hpp"
#include "tests/engine/platform/temp_dir.hpp"

namespace wb {
namespace {

// Changes the settings of two simulated ad networks in one world, by command words and by file,
// and compares the printed text and the error messages word for word. The fixture folds success
// and failure into one string, so a single comparison covers both. The settings live in the
// networks, so each command in a test builds on what the earlier ones left, while each test gets a
// new fixture and starts from the defaults.
class AdSettings : public ::testing::Test {
 protected:
  // The world takes ownership of both networks; the pointers are only for looking at their
  // settings and are valid as long as the world is.
  AdSettings() {
    admob = &world.add_system(std::make_unique<admob::Network>(world));
    vexa = &world.add_system(std::make_unique<vexa::Network>(world));
  }
  // On success, returns the printed lines, each ended by a newline. On failure, returns the reason
  // after "error: " with no newline, and drops anything printed.
  std::string run(std::vector<std::string> words) {
    std::vector<std::string> printed;
    std::string reason;
    if (!run_ad_command(world, words, printed, reason)) {
      return "error: " + reason;
    }
    std::string all;
    for (const std::string& line : printed) {
      all += line + "\n";
    }
    return all;
  }
  World world;
  admob::Network* admob = nullptr;
  vexa::Network* vexa = nullptr;
};

TEST_F(AdSettings, SubCommandsSetOneOrBothNetworksAndPrintThem) {
  // No words at all changes nothing and prints both networks, which pins down the defaults the
  // other expectations start from.
  EXPECT_EQ(run({}),
            "ads admob = fill 1 latency 0.5 fail none viewer watch\n"
            "ads vexa = fill 1 latency 0.5 fail none viewer watch\n");
  EXPECT_EQ(run({"vexa", "fill", "0.25"}),
            "ads vexa = fill 0.25 latency 0.5 fail none viewer watch\n");
  // The failures are typed as show,init but printed as init,show: the output has its own fixed
  // order. The vexa fill of 0.25 from the previous command must survive.
  EXPECT_EQ(run({"all", "fail", "show,init"}),
            "ads admob = fill 1 latency 0.5 fail init,show viewer watch\n"
            "ads vexa = fill 0.25 latency 0.5 fail init,show viewer watch\n");
  EXPECT_EQ(run({"admob", "viewer", "skip"}),
            "ads admob = fill 1 latency 0.5 fail init,show viewer skip\n");
  EXPECT_EQ(run({"admob", "latency", "0"}),
            "ads admob = fill 1 latency 0 fail init,show viewer skip\n");
  // find() gives the first match, so its offset must equal the 29 characters before it on the
  // admob line. Had admob kept its failures, the first match would lie further on, in the vexa
  // line.
  EXPECT_EQ(run({"all", "fail", "none"}).find("fail none"),
            std::string("ads admob = fill 1 latency 0 ").size());
  EXPECT_EQ(admob->settings().viewer, ViewerChoice::skip);
  EXPECT_DOUBLE_EQ(vexa->settings().fill, 0.25);
}

TEST_F(AdSettings, BadWordsSayWhatWasExpectedAndChangeNothing) {
  EXPECT_EQ(run({"google", "fill", "1"}),
            "error: expected admob, vexa, all, shown or banners, found 'google'");
  EXPECT_EQ(run({"admob", "fill", "1.5"}), "error: expected a fill rate from 0 to 1, found '1.5'");
  // NaN compares false with any bound, so a check that only rejects values below 0 or above 1
  // would let it through.
  EXPECT_EQ(run({"all", "fill", "nan"}), "error: expected a fill rate from 0 to 1, found 'nan'");
  EXPECT_EQ(run({"vexa", "latency", "nan"}),
            "error: expected a latency in seconds from 0 to 3600, found 'nan'");
  EXPECT_EQ(run({"admob", "latency", "soon"}),
            "error: expected a latency in seconds from 0 to 3600, found 'soon'");
  // One good word does not save the list; together with the last check of this test it shows that
  // `load` is not switched on before `crash` is refused.
  EXPECT_EQ(run({"vexa", "fail", "load,crash"}),
            "error: expected none or init, load, show (comma-separated), found 'load,crash'");
  EXPECT_EQ(run({"vexa", "viewer", "maybe"}), "error: expected watch or skip, found 'maybe'");
  EXPECT_EQ(run({"vexa", "colour", "red"}),
            "error: expected fill, latency, fail or viewer, found 'colour'");
  EXPECT_THAT(run({"vexa", "fill"}), ::testing::StartsWith("error: expected ads vexa fill RATE"));
  EXPECT_FALSE(vexa->settings().fail_load);
}

TEST_F(AdSettings, AFileAppliesItsLinesAndNamesTheLineThatFails) {
  auto dir = std::filesystem::temp_directory_path() / "wb_ad_settings_test";
  std::filesystem::create_directories(dir);
  auto file = dir / "ads.txt";
  {
    // The inner block closes the stream, so the text is on disk before the file is read.
    std::ofstream out(file);
    // Covers a comment line, a blank line, a trailing comment, and a command both with and without
    // the leading `ads`.
    out << "# slow and patchy\nadmob latency 2\n\nads vexa fill 0.5   # a script line works too\n";
  }
  std::string reason;
  EXPECT_TRUE(apply_ad_settings_file(world, file, reason)) << reason;
  EXPECT_DOUBLE_EQ(admob->settings().latency, 2.0);
  EXPECT_DOUBLE_EQ(vexa->settings().fill, 0.5);
  {
    std::ofstream out(file);
    out << "admob fill 1\nvexa viewer later\n";
  }
  EXPECT_FALSE(apply_ad_settings_file(world, file, reason));
  // Lines are counted from 1, so the faulty second line is reported as 2.
  EXPECT_EQ(reason, file.string() + ":2: expected watch or skip, found 'later'");
  EXPECT_FALSE(apply_ad_settings_file(world, dir / "missing.txt", reason));
  EXPECT_EQ(reason, (dir / "missing.txt").string() + ": cannot read the ad settings file");
  std::filesystem::remove_all(dir);
}

TEST_F(AdSettings, AFileIsReadWithinBoundsAndNeitherAFolderNorADeviceIsRead) {
  test::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  std::string reason;
  EXPECT_FALSE(apply_ad_settings_file(world, dir, reason));
  EXPECT_EQ(reason, dir.string() + ": cannot read the ad settings file: it is a folder");
  // This device never reaches an end of file, so it has to be refused for its kind and not by
  // reading it through.
  EXPECT_FALSE(apply_ad_settings_file(world, "/dev/zero", reason));
  EXPECT_EQ(reason, "/dev/zero: cannot read the ad settings file: it is a device, not a file");
  const auto file = dir / "long.txt";
  {
    std::ofstream out(file);
    // The middle line is one byte over the limit. The line after it would set the vexa fill to 0,
    // so a fill still at 1 shows that reading stopped at the fault.
    out << "admob fill 1\n" << std::string(kMaxLineLength + 1, 'x') << "\nvexa fill 0\n";
  }
  EXPECT_FALSE(apply_ad_settings_file(world, file, reason));
  EXPECT_EQ(reason, file.string() + ":2: line is longer than 65536 bytes");
  EXPECT_DOUBLE_EQ(vexa->settings().fill, 1.0);  // nothing after the fault is applied
}

}  // namespace
}  // namespace wb
