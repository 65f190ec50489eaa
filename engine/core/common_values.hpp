#pragma once
// Values that every instance of a type shares within one world. What a game's rules make
// class-wide (one bite report for every attack behaviour, one stop distance for every
// companion) lives here, once per world, instead of in a static: two worlds in one process
// never share it, and each world starts from the value's defaults.
//
// Main thread only, like the world.

#include <memory>
#include <type_traits>
#include <vector>

namespace wb {

class CommonValues {
 public:
  // The world's one T, made (value-initialised) on first use; it lives as long as the
  // world. A settled frame finds it without allocating.
  template <typename T>
  T& get() {
    static_assert(std::is_default_constructible_v<T>, "a common value starts from its defaults");
    const void* key = &kKey<T>;
    for (Entry& entry : entries_) {
      if (entry.key == key) {
        return *static_cast<T*>(entry.value.get());
      }
    }
    entries_.push_back({key, Owned(new T{}, [](void* value) { delete static_cast<T*>(value); })});
    return *static_cast<T*>(entries_.back().value.get());
  }

 private:
  // Its address names T: one per type in the program.
  template <typename T>
  static constexpr char kKey = 0;

  using Owned = std::unique_ptr<void, void (*)(void*)>;
  struct Entry {
    const void* key;
    Owned value;
  };
  std::vector<Entry> entries_;
};

}  // namespace wb
