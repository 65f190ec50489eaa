/*
 * Turns the words of one ad sub-command into a change to, or a printout of, the settings of the ad
 * networks found in the world. Settings are changed through pointers into the networks themselves,
 * so nothing is kept here between calls. A change is first parsed and checked into a small
 * function, and only then run on the chosen networks, so a refused command leaves their settings
 * as they were. A settings file goes line by line through the same path and stops at the first
 * refusal, with the lines before it already in force.
 */
#include "engine/sdk/ad_settings.hpp"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

#include "engine/core/real_text.hpp"
#include "engine/files/text_lines.hpp"
#include "engine/sdk/admob/network.hpp"
#include "engine/sdk/vexa/network.hpp"

namespace wb {

std::string_view to_string(ViewerChoice choice) {
  return choice == ViewerChoice::watch ? "watch" : "skip";
}

namespace {

// The pointer is borrowed from the network system, so a Named is only built and used within one
// command.
struct Named {
  std::string name;
  SimulatedNetworkSettings* settings;
};

// Failing steps are joined by commas in a fixed order: with init and show set, fill 0.25 and
// latency 0.5, the text is "fill 0.25 latency 0.5 fail init,show viewer watch".
std::string describe(const SimulatedNetworkSettings& s) {
  std::string fails;
  auto add = [&fails](bool on, const char* name) {
    if (on) {
      fails += fails.empty() ? name : std::string(",") + name;
    }
  };
  add(s.fail_init, "init");
  add(s.fail_load, "load");
  add(s.fail_show, "show");
  return fmt::format("fill {:g} latency {:g} fail {} viewer {}", s.fill, s.latency,
                     fails.empty() ? "none" : fails, to_string(s.viewer));
}

}  // namespace

// Sub-commands without a network name are answered first, then the network is picked, then the
// word count and the value are checked. The first test that fails supplies the reason, so a
// misspelt network is reported even when the word count is wrong too.
bool run_ad_command(World& world, const std::vector<std::string>& words,
                    std::vector<std::string>& printed, std::string& reason) {
  auto* admob = world.system<admob::Network>();
  auto* vexa = world.system<vexa::Network>();
  std::vector<Named> all;
  if (admob) {
    all.push_back({"admob", &admob->settings()});
  }
  if (vexa) {
    all.push_back({"vexa", &vexa->settings()});
  }
  // This comes before every sub-command, so even a bare listing fails in a world with neither
  // network.
  if (all.empty()) {
    reason = "this world has no ad networks";
    return false;
  }
  auto print_all = [&](const std::vector<Named>& which) {
    for (const Named& n : which) {
      printed.push_back("ads " + n.name + " = " + describe(*n.settings));
    }
  };
  if (words.empty()) {
    print_all(all);
    return true;
  }
  if (words.size() == 1 && words[0] == "banners") {
    if (admob) {
      for (const std::string& banner : admob->banner_views()) {
        printed.push_back("ads banner = " + banner);
      }
    }
    return true;
  }
  if (words.size() == 1 && words[0] == "shown") {
    // The list comes from take_shown, which hands over what was gathered so far, so asking again
    // straight away does not repeat it.
    auto list = [](std::vector<std::string> shown) {
      std::string text;
      for (const std::string& s : shown) {
        text += text.empty() ? s : ", " + s;
      }
      return text.empty() ? std::string("none") : text;
    };
    if (admob) {
      printed.push_back("ads admob shown = " + list(admob->take_shown()));
    }
    if (vexa) {
      printed.push_back("ads vexa shown = " + list(vexa->take_shown()));
    }
    return true;
  }
  std::vector<Named> chosen;
  for (const Named& n : all) {
    if (words[0] == "all" || words[0] == n.name) {
      chosen.push_back(n);
    }
  }
  if (chosen.empty()) {
    reason = "expected admob, vexa, all, shown or banners, found '" + words[0] + "'";
    return false;
  }
  if (words.size() != 3) {
    reason = "expected ads " + words[0] +
             " fill RATE | latency SECONDS | fail none|init,load,show | viewer watch|skip";
    return false;
  }
  const std::string& what = words[1];
  const std::string& value = words[2];
  // Holds the checked change until every test has passed. With "all" the same change then reaches
  // both networks, or neither.
  std::function<void(SimulatedNetworkSettings&)> apply;
  if (what == "fill") {
    double rate = 0.0;
    // Written so that not-a-number, which the parse accepts, is refused too.
    if (!read_real(value, rate) || !(rate >= 0.0 && rate <= 1.0)) {
      reason = "expected a fill rate from 0 to 1, found '" + value + "'";
      return false;
    }
    apply = [rate](SimulatedNetworkSettings& s) { s.fill = rate; };
  } else if (what == "latency") {
    double seconds = 0.0;
    // The negated range test refuses not-a-number here as well; 0 and 3600 themselves pass.
    if (!read_real(value, seconds) || !(seconds >= 0.0 && seconds <= 3600.0)) {
      reason = "expected a latency in seconds from 0 to 3600, found '" + value + "'";
      return false;
    }
    apply = [seconds](SimulatedNetworkSettings& s) { s.latency = seconds; };
  } else if (what == "fail") {
    bool init = false, load = false, show = false;
    // The three flags start false and are all written later, so each command replaces the whole
    // set: "fail load" after "fail init" leaves only load failing, and "none" clears them all.
    // "none" counts only on its own; "none,load" is refused.
    if (value != "none") {
      std::stringstream list(value);
      std::string kind;
      while (std::getline(list, kind, ',')) {
        if (kind == "init") {
          init = true;
        } else if (kind == "load") {
          load = true;
        } else if (kind == "show") {
          show = true;
        } else {
          reason = "expected none or init, load, show (comma-separated), found '" + value + "'";
          return false;
        }
      }
    }
    apply = [init, load, show](SimulatedNetworkSettings& s) {
      s.fail_init = init;
      s.fail_load = load;
      s.fail_show = show;
    };
  } else if (what == "viewer") {
    if (value != "watch" && value != "skip") {
      reason = "expected watch or skip, found '" + value + "'";
      return false;
    }
    ViewerChoice choice = value == "watch" ? ViewerChoice::watch : ViewerChoice::skip;
    apply = [choice](SimulatedNetworkSettings& s) { s.viewer = choice; };
  } else {
    reason = "expected fill, latency, fail or viewer, found '" + what + "'";
    return false;
  }
  // Applied before printing, so the printed lines show the new values.
  for (const Named& n : chosen) {
    apply(*n.settings);
  }
  print_all(chosen);
  return true;
}

bool apply_ad_settings_file(World& world, const std::filesystem::path& file, std::string& reason) {
  std::ifstream in;
  std::string why;
  if (!open_text_file(file, in, why)) {
    reason = file.string() + ": cannot read the ad settings file" + (why.empty() ? "" : ": " + why);
    return false;
  }
  std::string line;
  int number = 0;
  for (LineRead read; (read = read_line(in, line)) != LineRead::end;) {
    // Blank and comment lines are counted too, so the number in a reason matches the one an editor
    // shows.
    ++number;
    if (read == LineRead::too_long) {
      reason = file.string() + ":" + std::to_string(number) + ": " + too_long_reason();
      return false;
    }
    // Cut before splitting, so a comment may follow a command: "admob fill 1 # always" still gives
    // three words.
    if (auto hash = line.find('#'); hash != std::string::npos) {
      line.erase(hash);
    }
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;) {
      words.push_back(word);
    }
    if (words.empty()) {
      continue;
    }
    if (words[0] == "ads") {
      words.erase(words.begin());  // a line copied from a script works too
      // A lone "ads" would only print the settings, and printed lines are dropped here, so it is
      // skipped like a blank line.
      if (words.empty()) {
        continue;
      }
    }
    std::vector<std::string> printed;
    std::string problem;
    if (!run_ad_command(world, words, printed, problem)) {
      reason = file.string() + ":" + std::to_string(number) + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace wb
