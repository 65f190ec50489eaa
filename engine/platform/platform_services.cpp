/*
 * Decides which addresses may leave the game and holds the device state the game asks about:
 * network, memory, background and quit. An address passes through open_address_outcome(), where
 * the scheme picks the checks, the time since the last attempt is tested, and then the handler or
 * the system opener gets it. Overrides win over measured values for as long as they are set.
 * Openers that were started are collected from on_frame() and once more on destruction.
 */
#include "engine/platform/platform_services.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "engine/log/log.hpp"

namespace wb {
namespace {

constexpr std::size_t kMaxAddressLength = 2048;

// The size test comes first because std::equal reads as many characters of text as prefix has. The
// casts matter too: std::tolower is undefined for a negative char.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool equals_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && starts_with_nocase(a, b);
}

// Plain ASCII ranges, so the locale cannot let further letters into an address.
bool is_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Path, query and fragment: letters, digits, %XX escapes and the address punctuation below.
// The characters a shell treats specially ($ ` ' " \ ; | < > ( ) * !) are refused even
// where addresses allow them: xdg-open is itself a shell script.
bool tail_ok(std::string_view tail) {
  static constexpr std::string_view allowed = "-._~:/?#@&+,=";
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = tail[i];
    if (c == '%') {
      // Both digits must lie inside the tail: in "%2F" the last index is 2 and passes, while "%2"
      // ends too early and is refused.
      if (i + 2 >= tail.size() || !is_hex(tail[i + 1]) || !is_hex(tail[i + 2])) {
        return false;
      }
      i += 2;
    } else if (!is_alnum(c) && allowed.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool host_ok(std::string_view host) {
  // Host names must begin and end with a letter or digit, which rules out "-a" and "a.". It also
  // means a '.' met in the loop has index 1 or more, so host[i - 1] exists.
  if (host.empty() || !is_alnum(host.front()) || !is_alnum(host.back())) {
    return false;
  }
  for (std::size_t i = 0; i < host.size(); ++i) {
    char c = host[i];
    if (c == '.' && host[i - 1] == '.') {
      return false;
    }
    if (!is_alnum(c) && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

// After "scheme://": HOST[:PORT] up to the first '/', '?' or '#', then the tail.
bool authority_and_tail_ok(std::string_view rest, std::string_view* authority_out) {
  // "h:8443/a?b" splits into the authority "h:8443" and the tail "/a?b". Without a separator the
  // authority is everything and the tail is empty, which tail_ok() accepts.
  std::size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  std::string_view tail = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  std::string_view host = authority;
  // Splitting at the first ':' also keeps out a user part: "user:pw@h" leaves "pw@h" as the port,
  // which is not all digits, and in "user@h" the '@' fails host_ok().
  std::size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
  }
  // Filled in before the host and tail are checked, so the caller may use it only when the result
  // is true.
  if (authority_out != nullptr) {
    *authority_out = authority;
  }
  return host_ok(host) && tail_ok(tail);
}

// PACKAGE of a Play store address: dot-separated names, each a letter then letters,
// digits or '_'.
bool package_ok(std::string_view package) {
  if (package.empty()) {
    return false;
  }
  std::size_t start = 0;
  // start may equal the size: after the dot of "a." it is 2, the part is empty and the name is
  // refused. With '<' the loop would end there and accept it.
  while (start <= package.size()) {
    std::size_t dot = package.find('.', start);
    std::string_view part =
        package.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty() || !std::isalpha(static_cast<unsigned char>(part.front())) ||
        !std::all_of(part.begin(), part.end(), [](char c) { return is_alnum(c) || c == '_'; })) {
      return false;
    }
    if (dot == std::string_view::npos) {
      break;
    }
    start = dot + 1;
  }
  return true;
}

// The address as it may be shown in a log line: control and non-ASCII bytes escaped,
// cut after 200 bytes.
std::string printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < 200; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped as well, so an escape in the log cannot be confused with the same
    // characters typed in the address.
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > 200) {
    out += "...";
  }
  return out;
}

}  // namespace

// to_string() gives back names this accepts, though "editor" comes back as "windows_editor".
std::optional<RunningPlatform> parse_running_platform(std::string_view name) {
  if (name == "android") {
    return RunningPlatform::android;
  }
  if (name == "ios") {
    return RunningPlatform::ios;
  }
  if (name == "editor" || name == "windows_editor") {
    return RunningPlatform::windows_editor;
  }
  if (name == "other") {
    return RunningPlatform::other;
  }
  return std::nullopt;
}

std::string_view to_string(RunningPlatform platform) {
  switch (platform) {
    case RunningPlatform::android:
      return "android";
    case RunningPlatform::ios:
      return "ios";
    case RunningPlatform::windows_editor:
      return "windows_editor";
    case RunningPlatform::other:
      return "other";
  }
  return "other";
}

std::string_view to_string(Reachability reachability) {
  switch (reachability) {
    case Reachability::not_reachable:
      return "not_reachable";
    case Reachability::carrier_data:
      return "carrier_data";
    case Reachability::local_network:
      return "local_network";
  }
  return "not_reachable";
}

bool address_may_be_opened(std::string_view address) {
  if (address.size() > kMaxAddressLength) {
    return false;
  }
  if (starts_with_nocase(address, "https://")) {
    return authority_and_tail_ok(address.substr(8), nullptr);
  }
  if (starts_with_nocase(address, "market://")) {
    static constexpr std::string_view prefix = "details?id=";
    std::string_view rest = address.substr(9);
    if (rest.substr(0, prefix.size()) != prefix) {
      return false;
    }
    rest.remove_prefix(prefix.size());
    std::size_t amp = rest.find('&');
    std::string_view package = rest.substr(0, amp);
    // Keeps its leading '&', which tail_ok() allows. The package has stricter rules than the rest,
    // so the two are checked apart.
    std::string_view more = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp);
    return package_ok(package) && tail_ok(more);
  }
  if (starts_with_nocase(address, "itms-apps://")) {
    std::string_view authority;
    if (!authority_and_tail_ok(address.substr(12), &authority)) {
      return false;
    }
    // The whole authority is compared, port included, so a store host followed by ":443" does not
    // match.
    return equals_nocase(authority, "apps.apple.com") ||
           equals_nocase(authority, "itunes.apple.com");
  }
  return false;
}

PlatformServices::PlatformServices(RunningPlatform platform)
    : platform_(platform), measured_memory_mb_(measure_memory_mb()) {}

PlatformServices::~PlatformServices() {
  // On the desktop this collects only openers that have already finished; it does not wait for one
  // still running.
  reap_openers();
}

Reachability PlatformServices::reachability() const {
  if (reachability_override_) {
    return *reachability_override_;
  }
  auto now = std::chrono::steady_clock::now();
  // The cached value and its time are mutable so that this const call can refresh them. An empty
  // measured_at_ means nothing usable is cached.
  if (!measured_at_ || now - *measured_at_ >= std::chrono::seconds(1)) {
    measured_reachability_ = measure_reachability();
    measured_at_ = now;
  }
  return measured_reachability_;
}

void PlatformServices::override_reachability(std::optional<Reachability> reachability) {
  reachability_override_ = reachability;
  // Forgets the time of the last measurement, so once an override is lifted the next question
  // measures afresh and does not return a value from before it.
  measured_at_.reset();
}

int PlatformServices::system_memory_mb() const {
  return memory_override_.value_or(measured_memory_mb_);
}

void PlatformServices::override_memory_mb(std::optional<int> megabytes) {
  memory_override_ = megabytes;
}

void PlatformServices::vibrate() {
  log_debug("vibrate");
  if (vibration_handler_) {
    vibration_handler_();
  }
}

void PlatformServices::set_vibration_handler(VibrationHandler handler) {
  vibration_handler_ = std::move(handler);
}

bool PlatformServices::open_address(std::string_view address) {
  return open_address_outcome(address) == AddressOutcome::opened;
}

// The order counts: a refused address never reaches the interval test, so it cannot hold back a
// good one that follows.
PlatformServices::AddressOutcome PlatformServices::open_address_outcome(std::string_view address) {
  if (!address_may_be_opened(address)) {
    log_warning("open address refused: \"{}\" is not an https or app store address",
                printable(address));
    return AddressOutcome::refused;
  }
  // A button pressed over and over (or a script calling in a loop) must not start a browser
  // per press: one open a second is what a player can mean.
  const std::chrono::steady_clock::time_point now =
      clock_ ? clock_() : std::chrono::steady_clock::now();
  // With an attempt at 0 ms, one at 900 ms is dropped and leaves last_open_ alone, so one at 1000
  // ms goes through. Presses that keep coming do not push the interval on.
  if (last_open_ && now - *last_open_ < kOpenInterval) {
    log_warning("open address dropped: {} came less than a second after the last one",
                printable(address));
    return AddressOutcome::repeated;
  }
  // Set before the address is handed on, so a handler that opens another address from inside its
  // call gets repeated, and an attempt that fails starts the interval too.
  last_open_ = now;
  // A handler takes the place of the system opener, even when that is enabled, and its call counts
  // as opened.
  if (address_handler_) {
    address_handler_(address);
    return AddressOutcome::opened;
  }
  log_info("open address: {}", address);
  // With the system opener off, the log line is all that happens and the outcome is still opened;
  // failed can come only from open_with_system().
  return !system_opener_enabled_ || open_with_system(address) ? AddressOutcome::opened
                                                              : AddressOutcome::failed;
}

void PlatformServices::set_address_handler(AddressHandler handler) {
  address_handler_ = std::move(handler);
}

void PlatformServices::set_clock(Clock clock) {
  clock_ = std::move(clock);
}

void PlatformServices::set_system_opener_enabled(bool enabled) {
  system_opener_enabled_ = enabled;
}

void PlatformServices::set_in_background(bool away) {
  // Being told the same state twice changes nothing, so background_returns_ grows by one for each
  // real change from away to back.
  if (away == in_background_) {
    return;
  }
  in_background_ = away;
  if (away) {
    log_info("game paused: the app is in the background");
  } else {
    ++background_returns_;
    log_info("game resumed");
  }
}

void PlatformServices::quit() {
  // Only sets the flag, so the current frame runs on to its end.
  quit_requested_ = true;
}

void PlatformServices::on_frame(World& world, float frame_time) {
  (void)world, (void)frame_time;
  // Finished child processes stay in the system's table until they are waited for, hence the check
  // on each frame; with no openers it costs one test.
  if (!openers_.empty()) {
    reap_openers();
  }
}

}  // namespace wb
