#include "engine/platform/platform_services.hpp"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "temp_dir.hpp"

namespace wb::test {
namespace {

namespace fs = std::filesystem;

TEST(PlatformServices, PlatformNamesAndTheAndroidDefault) {
  struct Case {
    const char* name;
    std::optional<RunningPlatform> platform;
  };
  const Case cases[] = {
      {"android", RunningPlatform::android},
      {"ios", RunningPlatform::ios},
      {"editor", RunningPlatform::windows_editor},
      {"windows_editor", RunningPlatform::windows_editor},
      {"other", RunningPlatform::other},
      {"", std::nullopt},
      {"Android", std::nullopt},
      {"windows", std::nullopt},
      {"linux", std::nullopt},
      {"android ", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_running_platform(c.name), c.platform) << '"' << c.name << '"';
    if (c.platform) {
      EXPECT_EQ(parse_running_platform(to_string(*c.platform)), c.platform);
    }
  }
  EXPECT_EQ(PlatformServices().platform(), RunningPlatform::android);
  EXPECT_EQ(PlatformServices(RunningPlatform::ios).platform(), RunningPlatform::ios);
}

TEST(PlatformServices, ReachabilityOverrideWinsUntilCleared) {
  PlatformServices services;
  for (Reachability r : {Reachability::not_reachable, Reachability::carrier_data,
                         Reachability::local_network, Reachability::not_reachable}) {
    services.override_reachability(r);
    EXPECT_EQ(services.reachability(), r) << to_string(r);
  }
  services.override_reachability(std::nullopt);
  EXPECT_EQ(services.reachability(), measure_reachability());
}

TEST(PlatformServices, MemoryIsMeasuredAndCanBeOverridden) {
  PlatformServices services;
  const int measured = services.system_memory_mb();
  EXPECT_GT(measured, 0);

  std::ifstream meminfo("/proc/meminfo");
  std::string label;
  long long kb = 0;
  while (meminfo >> label >> kb && label != "MemTotal:") {
    meminfo.ignore(1 << 20, '\n');
  }
  if (label == "MemTotal:") {
    EXPECT_NEAR(measured, kb / 1024, 1);
  }

  for (int mb : {1999, 2000, 0}) {
    services.override_memory_mb(mb);
    EXPECT_EQ(services.system_memory_mb(), mb);
  }
  services.override_memory_mb(std::nullopt);
  EXPECT_EQ(services.system_memory_mb(), measured);
}

TEST(PlatformServices, VibrationLogsAndCallsTheHandler) {
  PlatformServices services;
  LogCapture log;
  services.vibrate();
  EXPECT_EQ(log.count("vibrate"), 1);
  int rumbles = 0;
  services.set_vibration_handler([&] { ++rumbles; });
  services.vibrate();
  services.vibrate();
  EXPECT_EQ(rumbles, 2);
  EXPECT_EQ(log.count("vibrate"), 3);
}

TEST(PlatformServices, OnlyHttpsAndAppStoreAddressesMayBeOpened) {
  const char* accepted[] = {
      "https://example.com",
      "https://play.google.com/store/apps/details?id=com.example.game&hl=en",
      "HTTPS://Example.COM:8443/a%20b/c-d_e~f.html?q=1,2+3#top",
      "https://sub.example.co.uk/",
      "https://example.com/@team",
      "market://details?id=com.example.game",
      "market://details?id=com.example.game_2&referrer=menu",
      "itms-apps://apps.apple.com/app/id1234567890",
      "itms-apps://itunes.apple.com/app/id1234567890?mt=8",
  };
  for (const char* address : accepted) {
    EXPECT_TRUE(address_may_be_opened(address)) << address;
  }

  const std::string too_long = "https://example.com/" + std::string(2100, 'a');
  const std::string refused[] = {
      "",
      "http://example.com",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "data:text/html,hello",
      "mailto:someone@example.com",
      "intent://details#Intent;end",
      "https://",
      "https:///path",
      "https:example.com",
      " https://example.com",
      "-https://example.com",
      "https://exa mple.com",
      "https://example.com/a b",
      "https://example.com/\n",
      std::string("https://example.com/\0x", 22),
      "https://example.com/%zz",
      "https://example.com/%2",
      "https://user:secret@example.com/",
      "https://example..com",
      "https://-example.com",
      "https://example.com:",
      "https://example.com:123456",
      "https://[::1]/",
      "https://ex\xc3\xa4mple.com",
      "https://example.com/$(reboot)",
      "https://example.com/`id`",
      "https://example.com/a;b",
      "https://example.com/'x'",
      "https://example.com/\"x\"",
      "https://example.com/a\\b",
      "https://example.com/a|b",
      "https://example.com/<b>",
      "market://details?id=",
      "market://details?id=1com.example",
      "market://details?id=com..example",
      "market://details?id=com.example/../x",
      "market://search?q=game",
      "itms-apps://evil.example.com/app/id1",
      "itms-apps://apps.apple.com.evil.com/app/id1",
      "itms-apps://apps.apple.com:8080/app/id1",
      too_long,
  };
  for (const std::string& address : refused) {
    EXPECT_FALSE(address_may_be_opened(address)) << address;
  }
}

TEST(PlatformServices, OpenAddressHandsAcceptedAddressesToTheHandlerAndLogsRefusals) {
  PlatformServices services;
  std::vector<std::string> opened;
  services.set_address_handler([&](std::string_view a) { opened.emplace_back(a); });
  LogCapture log;

  EXPECT_TRUE(services.open_address("market://details?id=com.example.game"));
  EXPECT_FALSE(services.open_address("file:///etc/passwd"));
  EXPECT_FALSE(services.open_address("https://example.com/\nfake line"));

  EXPECT_THAT(opened, ::testing::ElementsAre("market://details?id=com.example.game"));
  std::vector<LogLine> lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  for (const LogLine& line : lines) {
    EXPECT_EQ(line.level, LogLevel::warning);
    EXPECT_THAT(line.text, ::testing::StartsWith("open address refused"));
    EXPECT_EQ(line.text.find('\n'), std::string::npos);  // a refused address cannot forge lines
  }
  EXPECT_THAT(lines[1].text, ::testing::HasSubstr("\\x0afake line"));
}

TEST(PlatformServices, WithoutAHandlerTheAddressIsOnlyLogged) {
  PlatformServices services;
  LogCapture log;
  EXPECT_TRUE(services.open_address("https://example.com/"));
  EXPECT_TRUE(log.contains("open address: https://example.com/"));
}

class EnvPath {
 public:
  explicit EnvPath(const std::string& value)
      : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", value.c_str(), 1);
  }
  ~EnvPath() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

TEST(PlatformServices, TheSystemOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "a WebAssembly program opens addresses in the browser, never with xdg-open";
#endif
  TempDir bin;
  const fs::path out = bin.path() / "args";
  {
    std::ofstream script(bin.path() / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '"
           << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  EnvPath path(bin.path().string() + ":/usr/bin:/bin");

  World world;
  PlatformServices services;
  services.set_system_opener_enabled(true);
  const std::string address = "https://example.com/a?x=1&y=2#part~1";
  ASSERT_TRUE(services.open_address(address));

  // Waits for the fake opener to finish writing (not a timing claim).
  for (int i = 0; i < 500 && !fs::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(out);
  std::string count, first;
  std::getline(in, count);
  std::getline(in, first);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(first, address);
  services.on_frame(world, 1.0f / 60.0f);
}

TEST(PlatformServices, OpensWithinASecondOfTheLastOneAreDropped) {
  PlatformServices services;
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  services.set_clock([&] { return now; });
  int opened = 0;
  services.set_address_handler([&](std::string_view) { ++opened; });
  LogCapture log;
  int accepted = 0;
  for (int i = 0; i < 200; ++i) {  // a script or a stuck button in one frame
    accepted += services.open_address("https://example.com/");
  }
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(opened, 1);
  int dropped = 0;
  for (const LogLine& line : log.lines()) {
    dropped += line.text.rfind("open address dropped", 0) == 0;
  }
  EXPECT_EQ(dropped, 199);
  now += std::chrono::milliseconds(999);
  EXPECT_FALSE(services.open_address("https://example.com/"));
  now += std::chrono::milliseconds(1);
  EXPECT_TRUE(services.open_address("https://example.com/"));
  EXPECT_EQ(opened, 2);
}

TEST(PlatformServices, TheSystemOpenerInheritsNoDescriptorOfTheGame) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "a WebAssembly program opens addresses in the browser, never with xdg-open";
#endif
  TempDir bin;
  const fs::path out = bin.path() / "fds";
  // A descriptor opened without close-on-exec, as a library might leave one.
  int leaked = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 3);
  {
    std::ofstream script(bin.path() / "xdg-open");
    script << "#!/bin/sh\n"
           << "if [ -e /proc/$$/fd/" << leaked << " ]; then r=inherited; else r=closed; fi\n"
           << "o=$(readlink /proc/$$/fd/1)\n"
           << "printf '%s %s\n' \"$r\" \"$o\" > '" << out.string() << ".tmp'\n"
           << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  EnvPath path(bin.path().string() + ":/usr/bin:/bin");

  PlatformServices services;
  services.set_system_opener_enabled(true);
  ASSERT_TRUE(services.open_address("https://example.com/"));
  // Waits for the fake opener to finish writing (not a timing claim).
  for (int i = 0; i < 500 && !fs::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::close(leaked);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "closed /dev/null");
}

TEST(PlatformServices, QuitIsAFlagTheLoopReads) {
  PlatformServices services;
  EXPECT_FALSE(services.quit_requested());
  services.quit();
  EXPECT_TRUE(services.quit_requested());
}

TEST(PlatformServices, TheServicesAreFoundThroughTheWorld) {
  World world;
  world.add_system(std::make_unique<PlatformServices>(RunningPlatform::windows_editor));
  ASSERT_NE(world.system<PlatformServices>(), nullptr);
  world.frame(1.0 / 60.0);
  EXPECT_EQ(world.system<PlatformServices>()->platform(), RunningPlatform::windows_editor);
}

}  // namespace
}  // namespace wb::test
