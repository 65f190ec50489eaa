// Values shared by every instance of a type within one world, and by that world only.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"

namespace wb {
namespace {

struct BiteReport {
  int bites = 0;
};
struct Notice {
  std::string text = "none";
};

TEST(CommonValues, EachWorldHasItsOwnStartingFromTheDefaults) {
  World first;
  World second;
  first.common<BiteReport>().bites = 3;
  first.common<Notice>().text = "shown";
  EXPECT_EQ(first.common<BiteReport>().bites, 3);
  EXPECT_EQ(&first.common<BiteReport>(), &first.common<BiteReport>());
  EXPECT_EQ(second.common<BiteReport>().bites, 0);
  EXPECT_EQ(second.common<Notice>().text, "none");
  EXPECT_EQ(first.common<Notice>().text, "shown");
}

}  // namespace
}  // namespace wb
