#pragma once
// What the game asks of the device it runs on: which platform it is, whether the internet
// can be reached, how much memory the device has, vibration, opening an address, quitting.
//
// The desktop build plays the phone game, so it reports Android unless told otherwise
// (`--platform`). Measured values can be overridden, for tests and for the runner's
// `net on|off` and `memory MB` commands.
//
// Thread: main thread only. The handlers are called on the main thread, from inside the
// call that triggers them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/core/world.hpp"

namespace wb {

enum class RunningPlatform { android, ios, windows_editor, other };

// "android", "ios", "editor" or "windows_editor", "other" (exact, lower case).
std::optional<RunningPlatform> parse_running_platform(std::string_view name);
// "android", "ios", "windows_editor", "other".
std::string_view to_string(RunningPlatform platform);

enum class Reachability { not_reachable, carrier_data, local_network };

// "not_reachable", "carrier_data", "local_network".
std::string_view to_string(Reachability reachability);

// Looks at the machine's network interfaces now: an interface that is up and running, is
// not the loopback and has an IPv4 or IPv6 address makes the network reachable; it counts
// as carrier data when every such interface is a cellular modem (wwan*, rmnet*, ccmni*,
// ppp*), as local network otherwise. Costs one getifaddrs call. In a browser:
// navigator.onLine, online counting as the local network (and node as online).
Reachability measure_reachability();

// The machine's physical memory in MB (1 MB = 1024 × 1024 bytes), from sysconf or else
// /proc/meminfo; 0 when neither tells. In a browser: navigator.deviceMemory where the
// browser tells it (else 0), under node the machine's.
int measure_memory_mb();

// True for the addresses open_address accepts:
//   https://HOST[:PORT][/path][?query][#fragment]       (no user name or password part)
//   market://details?id=PACKAGE[&more]                  (Play store page)
//   itms-apps://apps.apple.com/... and itms-apps://itunes.apple.com/... (App Store page)
// HOST is letters, digits, '-' and '.'; the rest may only hold letters, digits, %XX
// escapes and - . _ ~ : / ? # @ & + , = (no spaces, control characters, quotes, other
// shell-special characters or non-ASCII bytes); at most 2048 bytes in all.
bool address_may_be_opened(std::string_view address);

class PlatformServices : public System {
 public:
  Stage stage() const override { return Stage::services; }
  using VibrationHandler = std::function<void()>;
  using AddressHandler = std::function<void(std::string_view address)>;

  explicit PlatformServices(RunningPlatform platform = RunningPlatform::android);
  ~PlatformServices() override;
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  RunningPlatform platform() const { return platform_; }

  // The override when one is set; else measured, at most once per second of real time.
  Reachability reachability() const;
  // Replaces the measured reachability; nullopt measures again.
  void override_reachability(std::optional<Reachability> reachability);

  // The override when one is set; else the memory measured when the services were made.
  int system_memory_mb() const;
  void override_memory_mb(std::optional<int> megabytes);

  // Vibrates the device once: writes the debug line "vibrate" and calls the vibration
  // handler, if one is set (the windowed app rumbles a gamepad).
  void vibrate();
  void set_vibration_handler(VibrationHandler handler);

  // Opens an address that address_may_be_opened() accepts and returns true; refuses any
  // other with a warning line and returns false. An address that comes less than
  // kOpenInterval after the last one opened is dropped the same way. The address handler
  // opens it; without one, the address is logged ("open address: ...") and, when
  // set_system_opener_enabled(true) was called, handed to xdg-open as a plain argument (no
  // shell is involved); false when xdg-open cannot be started. The opener inherits no
  // descriptor of the game: its standard input, output and error are /dev/null and every
  // other descriptor is closed. In a browser the system opener is window.open: a new tab
  // that cannot reach back into the game's page (false where there is no window).
  bool open_address(std::string_view address);
  // The same, telling why an address was not opened: refused (not an address of the kind
  // above), repeated (within kOpenInterval of the last one opened) or failed (xdg-open
  // could not start).
  enum class AddressOutcome { opened, refused, repeated, failed };
  AddressOutcome open_address_outcome(std::string_view address);
  static constexpr std::chrono::milliseconds kOpenInterval{1000};
  // The clock open_address measures the interval with (tests); default: the steady clock.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  void set_clock(Clock clock);
  void set_address_handler(AddressHandler handler);
  void set_system_opener_enabled(bool enabled);

  // The app goes to the background (or its window loses the focus) and comes back: while
  // it is away the world stands still; each return is counted, and behaviours that care
  // compare the count with the one they saw (a level in play opens its pause panel).
  void set_in_background(bool away);
  bool in_background() const { return in_background_; }
  std::uint64_t background_returns() const { return background_returns_; }
  bool holds_still() const override { return in_background_; }

  // Asks the frame loop to end; the loop reads quit_requested() after each frame.
  void quit();
  bool quit_requested() const { return quit_requested_; }
  // The host has handled the request and goes on (the monkey starts the game over).
  void clear_quit_request() { quit_requested_ = false; }

  // Collects the exit status of finished address openers.
  void on_frame(World& world, float frame_time) override;

 private:
  bool open_with_system(std::string_view address);
  void reap_openers();

  RunningPlatform platform_;
  std::optional<Reachability> reachability_override_;
  mutable Reachability measured_reachability_ = Reachability::not_reachable;
  mutable std::optional<std::chrono::steady_clock::time_point> measured_at_;
  int measured_memory_mb_ = 0;
  std::optional<int> memory_override_;
  VibrationHandler vibration_handler_;
  AddressHandler address_handler_;
  bool system_opener_enabled_ = false;
  Clock clock_;
  std::optional<std::chrono::steady_clock::time_point> last_open_;
  bool quit_requested_ = false;
  bool in_background_ = false;
  std::uint64_t background_returns_ = 0;
  std::vector<pid_t> openers_;
};

}  // namespace wb
