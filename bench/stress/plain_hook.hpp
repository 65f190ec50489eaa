#pragma once
// The hook limit's hook: 16 bytes, the live and started flags the engine tests and a
// virtual per-frame hook. Its hook is defined in plain_hook.cpp, out of the compiler's sight
// where the limit calls it, so each call is a real virtual call, as the engine's frame makes
// (a class the compiler could see whole would have its empty hook called not at all).

namespace stress {

struct PlainHook {
  virtual ~PlainHook();
  virtual void on_frame();
  bool live = true;
  bool started = true;
};

}  // namespace stress
