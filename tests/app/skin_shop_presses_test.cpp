// The skin screen of the real menu never gives a skin away nor charges one twice, however its
// presses arrive: every pair and triple of its six presses, all within one frame and one
// frame apart, from four coin balances and four places in the screen. After every press the
// skin in use is owned, the coins spent are exactly the prices of the skins bought (so no
// skin was charged twice) and the balance never rose.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/real_game.hpp"

namespace app {
namespace {

struct Press {
  const char* name;
  const char* path;
};
constexpr std::array<Press, 6> kPresses = {{
    {"Left", "/Canvas/Skins/Left"},
    {"Right", "/Canvas/Skins/Right"},
    {"BUY", "/Canvas/Skins/Buy"},
    {"YES", "/Canvas/Skins/BuyConfirm/Box/Yes"},
    {"NO", "/Canvas/Skins/BuyConfirm/Box/Close"},
    {"Choose", "/Canvas/Skins/Choose"},
}};
[[maybe_unused]] constexpr std::size_t kLeft = 0, kRight = 1, kBuy = 2;
constexpr std::int32_t kSkins = 4;
constexpr std::int32_t kPrice = 500;  // skin N costs N times this

// Where the sequence starts, reached one press a frame from the opened skin screen.
struct Start {
  const char* name;
  std::vector<std::size_t> presses;
};

class SkinShopPresses : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_SOURCE();
    game_ = std::make_unique<test::FreshGame>();
    ASSERT_TRUE(game_->opened()) << game_->reason();
    prefs_ = game_->world().system<wb::Preferences>();
    ASSERT_NE(prefs_, nullptr);
    prefs_->set_int("IntoCut", 3);  // the menu, not the intro
  }

  // The menu loaded afresh on the skin screen, from a store holding `coins` and no skin.
  void open_skin_screen(std::int32_t coins) {
    prefs_->set_int("coins", coins);
    prefs_->set_int("skin", 0);
    for (std::int32_t n = 1; n < kSkins; ++n) {
      prefs_->set_int("unlock" + std::to_string(n), 0);
    }
    game_->world().load_scene(0);
    game_->frames(1);
    press("/Canvas/Home/Skins");
    game_->frames(1);
  }

  // As a finger (or the runner's click) would: a hidden control takes no press.
  void press(const char* path) {
    wb::Object* object = game_->world().find_path(path);
    ASSERT_NE(object, nullptr) << path;
    wb::Button* button = object->get<wb::Button>();
    ASSERT_NE(button, nullptr) << path;
    if (button->live()) {
      button->click();
    }
  }

  std::int32_t owned_price_total() const {
    std::int32_t total = 0;
    for (std::int32_t n = 1; n < kSkins; ++n) {
      total += prefs_->get_int("unlock" + std::to_string(n)) == 1 ? n * kPrice : 0;
    }
    return total;
  }

  // The three promises, checked after a press; `before` is the balance before it.
  void expect_sound(std::int32_t start, std::int32_t before, const std::string& what) const {
    const std::int32_t skin = prefs_->get_int("skin");
    EXPECT_TRUE(skin == 0 || prefs_->get_int("unlock" + std::to_string(skin)) == 1)
        << what << ": skin " << skin << " in use without being bought";
    const std::int32_t coins = prefs_->get_int("coins");
    EXPECT_EQ(coins, start - owned_price_total()) << what << ": charged other than once a skin";
    EXPECT_LE(coins, before) << what << ": the balance rose";
  }

  std::unique_ptr<test::FreshGame> game_;
  wb::Preferences* prefs_ = nullptr;
};

// By starting balance: none, one short of skin 1, skin 1 exactly, skins 1 or 2 exactly.
class SkinShopTable : public SkinShopPresses, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(SkinShopTable, EveryPairAndTripleInOneFrameAndAcrossFramesKeepsTheShopHonest) {
  const std::int32_t coins = GetParam();
  const std::vector<Start> starts = {
      {"the opened screen", {}},
      {"skin 1 previewed", {kRight}},
      {"skin 1's question open", {kRight, kBuy}},
      {"skin 3 previewed", {kRight, kRight, kRight}},
  };
  std::vector<std::vector<std::size_t>> sequences;
  for (std::size_t a = 0; a < kPresses.size(); ++a) {
    for (std::size_t b = 0; b < kPresses.size(); ++b) {
      sequences.push_back({a, b});
      for (std::size_t c = 0; c < kPresses.size(); ++c) {
        sequences.push_back({a, b, c});
      }
    }
  }
  for (const Start& start : starts) {
    for (const bool one_frame : {true, false}) {
      for (const std::vector<std::size_t>& sequence : sequences) {
        std::string what = std::to_string(coins) + " coins, " + start.name + ", " +
                           (one_frame ? "one frame:" : "a frame apart:");
        for (std::size_t p : sequence) {
          what += std::string(" ") + kPresses[p].name;
        }
        open_skin_screen(coins);
        for (std::size_t p : start.presses) {
          press(kPresses[p].path);
          game_->frames(1);
        }
        for (std::size_t p : sequence) {
          const std::int32_t before = prefs_->get_int("coins");
          press(kPresses[p].path);
          if (!one_frame) {
            game_->frames(1);
          }
          expect_sound(coins, before, what);
        }
        game_->frames(1);
        expect_sound(coins, coins, what);
        if (HasFailure()) {
          return;  // one case tells the fault; thousands of lines would bury it
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Coins, SkinShopTable, ::testing::Values(0, 499, 500, 1000));

// The two reports this table grew from, as they were found.
TEST_F(SkinShopPresses, RightThenChooseInOneFrameChoosesNothing) {
  open_skin_screen(0);
  press("/Canvas/Skins/Right");
  press("/Canvas/Skins/Choose");
  game_->frames(1);
  EXPECT_EQ(prefs_->get_int("skin"), 0);
  EXPECT_EQ(prefs_->get_int("unlock1"), 0);
}

TEST_F(SkinShopPresses, YesBuyYesInOneFrameChargesTheSkinOnce) {
  open_skin_screen(1000);
  press("/Canvas/Skins/Right");
  game_->frames(1);
  press("/Canvas/Skins/Buy");
  game_->frames(1);
  press("/Canvas/Skins/BuyConfirm/Box/Yes");
  press("/Canvas/Skins/Buy");
  press("/Canvas/Skins/BuyConfirm/Box/Yes");
  game_->frames(1);
  EXPECT_EQ(prefs_->get_int("coins"), 500);
  EXPECT_EQ(prefs_->get_int("unlock1"), 1);
}

}  // namespace
}  // namespace app
