#pragma once
// The channel for programmer errors: broken wiring that no player, content file or command
// can cause (an object parented under its own child, a delayed call of another type's
// operation, two types registered under one name). Runtime failures are not asserts: a
// loader, the runner and the store return false or an error with its reason and
// `file:line:column`, and the game goes on.
//
//   WB_ASSERT(condition, "what the wiring must be");
//   if (!WB_ASSERT(parent != this, "an object cannot be its own parent")) { return; }
//
// The condition is checked in every build. When it does not hold, the assert handler hears
// where and why. The default handler, in development and sanitizer builds, prints
// "file:line: broken wiring: message (condition)" on standard error and aborts, so the
// mistake is mended where it is made; in a release build it logs that line as an error and
// the code after the assert takes the way out it has (which is why WB_ASSERT yields the
// condition). Tests replace the handler to see a mistake reported without ending the
// process.
//
// Any thread may assert; the handler must be safe to call from the thread that failed.

namespace wb {

struct AssertFailure {
  const char* condition;  // the condition as written
  const char* message;    // what the wiring must be
  const char* file;
  int line;
};

using AssertHandler = void (*)(const AssertFailure& failure);

// Installs `handler` (nullptr: the default one) and returns the one it replaces.
AssertHandler set_assert_handler(AssertHandler handler);
// Whether the default handler ends the process: true in development and sanitizer builds.
bool asserts_are_fatal();

namespace detail {
void assert_failed(const AssertFailure& failure);
inline bool wiring_holds(bool holds, const char* condition, const char* message, const char* file,
                         int line) {
  if (!holds) [[unlikely]] {
    assert_failed({condition, message, file, line});
  }
  return holds;
}
}  // namespace detail

}  // namespace wb

#define WB_ASSERT(condition, message) \
  ::wb::detail::wiring_holds(static_cast<bool>(condition), #condition, message, __FILE__, __LINE__)
