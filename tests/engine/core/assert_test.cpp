// The assert channel: each wiring mistake the engine checks reaches the handler with its
// place and leaves things as they were; the default handler ends the process where that is
// its rule (development and sanitizer builds) and logs otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/assert.hpp"
#include "recorder.hpp"

namespace wb::test {
namespace {

// Failures in the order they were heard. It is shared by hear and the tests, and each HeardAsserts
// empties it on construction, so counts start from zero.
std::vector<AssertFailure> g_heard;

void hear(const AssertFailure& failure) {
  g_heard.push_back(failure);
}

// Hears the failures of its lifetime instead of the default handler.
class HeardAsserts {
 public:
  // Installing the handler returns the one it replaces, which the destructor puts back; the death
  // test below relies on the default being in place again.
  HeardAsserts() : previous_(set_assert_handler(&hear)) { g_heard.clear(); }
  ~HeardAsserts() { set_assert_handler(previous_); }
  // A copy would restore the previous handler when it is destroyed, while the original is still
  // meant to be listening.
  HeardAsserts(const HeardAsserts&) = delete;
  HeardAsserts& operator=(const HeardAsserts&) = delete;

 private:
  AssertHandler previous_;
};

// Kept outside Bell because the test tries to have ring called on an object that is no Bell; the
// call then leaves a trace without touching members that object lacks.
bool g_rang = false;

class Bell : public Component {
  WB_TYPE(Bell)
 public:
  void ring() { g_rang = true; }
};
const TypeInfo& Bell::static_type() {
  static const TypeInfo info = describe<Bell>("Bell").build();
  return info;
}
// Another type that calls itself by Recorder's name.
class FakeRecorder : public Component {
  WB_TYPE(FakeRecorder)
};
// Only the name matches Recorder's; the TypeInfo is a different object, which is how the registry
// can tell a clash from the same type added twice.
const TypeInfo& FakeRecorder::static_type() {
  static const TypeInfo info = describe<FakeRecorder>("Recorder").build();
  return info;
}

TEST(Assert, EachWiringMistakeIsHeardWithItsPlaceAndChangesNothing) {
  // One row of the table: make commits the mistake in the first world, using the second where a
  // foreign object is needed, and unchanged then checks that the first world was left as it was.
  struct Case {
    const char* mistake;
    std::function<void(World&, World&, Journal&)> make;
    std::function<void(World&)> unchanged;
  };
  const std::vector<Case> cases = {
      {"an object parented under itself",
       [](World& w, World&, Journal&) {
         Object& a = w.create_object("a");
         a.set_parent(&a);
       },
       [](World& w) { EXPECT_EQ(w.find_path("/a")->parent(), nullptr); }},
      {"an object parented under its own child",
       [](World& w, World&, Journal&) {
         Object& a = w.create_object("a");
         Object& child = w.create_object("child", &a);
         a.set_parent(&child);
       },
       [](World& w) {
         EXPECT_EQ(w.find_path("/a")->parent(), nullptr);
         EXPECT_EQ(w.find_path("/a/child")->parent(), w.find_path("/a"));
       }},
      {"an object parented under one of another world",
       [](World& w, World& other, Journal&) {
         Object& a = w.create_object("a");
         a.set_parent(&other.create_object("elsewhere"));
       },
       [](World& w) { EXPECT_EQ(w.find_path("/a")->parent(), nullptr); }},
      {"a delayed call of another type's operation",
       [](World& w, World&, Journal& j) {
         // Reset first, since the flag is global and would keep a value from an earlier run. The
         // call is asked for with no delay, so if it had been queued, the frame stepped in
         // unchanged would carry it out.
         g_rang = false;
         add_recorder(w, j, "a").call_later(&Bell::ring, 0.0);
       },
       [](World& w) {
         w.frame(0.1);
         EXPECT_FALSE(g_rang) << "called on an object that is no Bell";
       }},
      {"two types registered under one name",
       [](World&, World&, Journal&) {
         TypeRegistry types;
         EXPECT_TRUE(types.add(Recorder::static_type()));
         EXPECT_FALSE(types.add(Recorder::static_type())) << "the same type again is no mistake";
         // Proves that adding the same type twice returns false without a failure, so the single
         // failure counted in the loop below can only come from FakeRecorder. The name must still
         // lead to the first type.
         EXPECT_TRUE(g_heard.empty());
         EXPECT_FALSE(types.add(FakeRecorder::static_type()));
         EXPECT_EQ(types.find("Recorder"), &Recorder::static_type());
       },
       [](World&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mistake);
    World world;
    World other;
    Journal journal;
    // Declared after the worlds and the journal, so it is destroyed before them and the former
    // handler is back when they are torn down.
    HeardAsserts heard;
    c.make(world, other, journal);
    // Stops the test here if nothing was heard, because the lines below read the first entry.
    ASSERT_EQ(g_heard.size(), 1u);
    // The reported place is that of the check inside the engine, not the line in this test that
    // made the mistake.
    EXPECT_NE(std::string(g_heard[0].file).find("engine/core/"), std::string::npos);
    EXPECT_GT(g_heard[0].line, 0);
    EXPECT_FALSE(std::string(g_heard[0].message).empty());
    c.unchanged(world);
  }
}

TEST(Assert, AHoldingConditionIsNotHeardAndYieldsTrue) {
  HeardAsserts heard;
  // The macro yields the condition's value, so a caller can test and back out in one expression.
  // Only the false one reaches the handler, with the condition as written in the source.
  EXPECT_TRUE(WB_ASSERT(1 + 1 == 2, "arithmetic holds"));
  EXPECT_FALSE(WB_ASSERT(1 + 1 == 3, "arithmetic holds"));
  ASSERT_EQ(g_heard.size(), 1u);
  EXPECT_STREQ(g_heard[0].condition, "1 + 1 == 3");
  EXPECT_STREQ(g_heard[0].message, "arithmetic holds");
}

TEST(AssertDeathTest, TheDefaultHandlerEndsTheProcessOrLogs) {
  if (asserts_are_fatal()) {
#if GTEST_HAS_DEATH_TEST
    // The statement runs in a child process, whose error output must match this regular
    // expression; the test process itself lives on. The brackets round the condition are escaped
    // because they are literal text.
    EXPECT_DEATH(WB_ASSERT(false, "the test breaks the wiring"),
                 "assert_test.cpp:[0-9]+: broken wiring: the test breaks the wiring \\(false\\)");
#else
    GTEST_SKIP() << "this build cannot start a process to watch it end (WebAssembly)";
#endif
  } else {
    // Where asserts are not fatal, execution goes on after the failed check and the message
    // arrives as exactly one line at error level.
    LogCapture log;
    WB_ASSERT(false, "the test breaks the wiring");
    const std::vector<LogLine> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::error);
    EXPECT_NE(lines[0].text.find(": broken wiring: the test breaks the wiring (false)"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace wb::test
