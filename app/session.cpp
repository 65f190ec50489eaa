#include "app/session.hpp"

#include <chrono>
#include <system_error>

#include "app/modules.hpp"
#include "app/script_parser.hpp"
#include "engine/input/bindings_file.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/sdk/ad_settings.hpp"
#include "engine/ui/ui_system.hpp"

namespace app {

namespace {

// Names this build of the program (its file, size and time of change), so that the record
// of a clean content check made by another build is not believed. Empty when it cannot be
// told: then no record is kept.
std::string program_stamp() {
#if defined(__EMSCRIPTEN__)
  // A WebAssembly program has no file of its own here (under node, /proc/self/exe names
  // node): its content is checked at every start.
  return {};
#else
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return {};
  }
  const std::uintmax_t size = std::filesystem::file_size(program, ec);
  if (ec) {
    return {};
  }
  const auto changed = std::filesystem::last_write_time(program, ec);
  if (ec) {
    return {};
  }
  // In nanoseconds whatever the clock's own count (libc++ counts in a 128-bit integer).
  const auto nanoseconds =
      std::chrono::duration_cast<std::chrono::nanoseconds>(changed.time_since_epoch()).count();
  return program.string() + " " + std::to_string(size) + " " + std::to_string(nanoseconds);
#endif
}

}  // namespace

Session::Session() = default;
Session::~Session() = default;

bool Session::open(const Options& options, std::string& reason) {
  register_all_types(types_);
  register_all_assets(kinds_, types_);
  world_ = std::make_unique<wb::World>();
  install_engine_systems(*world_, options.engine());
  if (auto* ui = world_->system<wb::UiSystem>()) {
    ui->set_screen_size(static_cast<float>(options.screen_width),
                        static_cast<float>(options.screen_height));
  }
  if (!options.ad_settings.empty() &&
      !wb::apply_ad_settings_file(*world_, options.ad_settings, reason)) {
    return false;
  }

  if (!options.content_dir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.content_dir, ec)) {
      reason = "no content folder at " + options.content_dir.string();
      return false;
    }
    // The record of the last clean check lives in the cache folder: a start with the same
    // files and program reads and hashes them instead of parsing every one.
    const std::filesystem::path caches = options.engine().cache_root();
    const wb::CheckRecordSettings record{caches.empty() ? caches : caches / "content-check",
                                         program_stamp()};
    content_ = wb::Content::open(options.content_dir, types_, kinds_, record);
    bind_controls();
    // Every file is checked before play, as `wildbite check` does: a broken level must not
    // surface later as an empty world, nor a broken asset as a missing look (a folder that
    // matches the record of its last clean check was checked so).
    const std::vector<wb::LoadError> errors = content_->check();
    for (const wb::LoadError& e : errors) {
      wb::log_error("{}", e.text());
    }
    if (!errors.empty()) {
      reason = "the content folder " + options.content_dir.string() + " has " +
               std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors") +
               " (listed above; wildbite check lists them too)";
      return false;
    }
    content_->install(*world_);
  } else {
    wb::log_info("no content folder; the world starts empty");
  }

  const wb::BuildEntry* start = nullptr;
  auto entry_named = [&](auto&& matches) -> const wb::BuildEntry* {
    if (!content_) {
      return nullptr;
    }
    for (const wb::BuildEntry& e : content_->build_list()) {
      if (matches(e)) {
        return &e;
      }
    }
    return nullptr;
  };
  if (options.scene.empty()) {
    start = entry_named([](const wb::BuildEntry& e) { return e.build_number == 0; });
    if (!start) {
      return true;  // nothing to load: an empty world
    }
  } else {
    std::int32_t number = 0;
    const bool by_number = parse_int32(options.scene, number);
    start = entry_named([&](const wb::BuildEntry& e) {
      return by_number ? e.build_number == number : e.name == options.scene;
    });
    if (!start) {
      reason = "no scene " + options.scene + " in the build list";
      return false;
    }
  }
  if (!start->ok) {
    reason = "the start scene " + start->file + " has errors (wildbite check lists them)";
    return false;
  }
  world_->load_scene(start->build_number);
  return true;
}

std::unique_ptr<CommandInterpreter> Session::commands(std::string script_name,
                                                      const Options& options) {
  auto commands = std::make_unique<CommandInterpreter>(*world_, types_, std::move(script_name));
  commands->set_frame_time(options.dt);
  if (wb::Content* content = content_.get()) {
    commands->set_asset_lookup([content](std::string_view path) { return content->asset(path); });
  }
  return commands;
}

void Session::bind_controls() {
  auto* input = world_->system<wb::InputActions>();
  if (!input) {
    return;
  }
  // The asset's errors, if any, are listed with the content's.
  auto map = std::dynamic_pointer_cast<const wb::ActionMap>(content_->asset(wb::kBindingsAsset));
  if (!map) {
    wb::log_warning("no usable {}.yaml: keys and gamepad do nothing", wb::kBindingsAsset);
    return;
  }
  input->set_bindings(std::move(map), types_);
}

}  // namespace app
