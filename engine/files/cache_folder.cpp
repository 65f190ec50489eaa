#include "engine/files/cache_folder.hpp"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/log/log.hpp"

namespace wb {

namespace {

constexpr std::string_view kAside = ".part-";

// A system's reason as our lines write it: "no space left on device".
std::string lowered(std::string text) {
  if (!text.empty()) {
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  }
  return text;
}

std::string errno_text(int error) {
  return lowered(std::strerror(error));
}

// Whether a process of this id still runs (or may: one of another user answers EPERM).
bool process_runs(long pid) {
  if (pid <= 0) {
    return false;
  }
  if (pid == static_cast<long>(::getpid())) {
    return true;
  }
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The process id of a file aside ("NAME.part-PID"); 0 for the id-less ".part" of older
// builds; nullopt for any other name.
std::optional<long> aside_owner(const std::string& name) {
  if (name.size() > 5 && name.ends_with(".part")) {
    return 0;
  }
  const std::size_t at = name.rfind(kAside);
  if (at == std::string::npos || at + kAside.size() == name.size()) {
    return std::nullopt;
  }
  long pid = 0;
  const char* first = name.data() + at + kAside.size();
  const char* last = name.data() + name.size();
  const auto [end, error] = std::from_chars(first, last, pid);
  if (error != std::errc() || end != last) {
    return std::nullopt;
  }
  return pid;
}

// Writes a file whole or not at all: the bytes go to a file aside named by the process and
// are renamed into place (making the folder if need be). False, leaving nothing aside and
// `reason` saying why, when it cannot be written.
bool replace_file(const std::filesystem::path& target, std::string_view bytes,
                  std::string& reason) {
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  if (error) {
    reason = error.message();
    return false;
  }
  std::filesystem::path aside = target;
  aside += std::string(kAside) + std::to_string(::getpid());
  std::FILE* out = std::fopen(aside.c_str(), "wb");
  if (!out) {
    reason = errno_text(errno);
    return false;
  }
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
  const int write_error = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    reason = errno_text(written ? errno : write_error);
    std::filesystem::remove(aside, error);
    return false;
  }
  std::filesystem::rename(aside, target, error);
  if (error) {
    reason = error.message();
    std::filesystem::remove(aside, error);
    return false;
  }
  return true;
}

// Removes, anywhere under `folder`, the files aside ("NAME.part-PID", and "NAME.part" of
// older builds) whose process no longer runs: a start that was killed while writing.
void remove_leftover_parts(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> leftovers;
  for (auto it = std::filesystem::recursive_directory_iterator(
           folder, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code type_error;
    if (!it->is_regular_file(type_error)) {
      continue;
    }
    const std::optional<long> owner = aside_owner(it->path().filename().string());
    if (owner && !process_runs(*owner)) {
      leftovers.push_back(it->path());
    }
  }
  for (const std::filesystem::path& path : leftovers) {
    std::filesystem::remove(path, error);
  }
}

}  // namespace

std::filesystem::path default_cache_dir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "wildbite";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".cache" / "wildbite";
  }
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return std::filesystem::path(found->pw_dir) / ".cache" / "wildbite";
  }
  return {};
}

CacheFolder::CacheFolder(std::filesystem::path root, std::string what)
    : root_(std::move(root)), what_(std::move(what)) {
  if (!root_.empty()) {
    remove_leftover_parts(root_);
  }
}

std::optional<std::string> CacheFolder::read(const std::filesystem::path& name,
                                             std::uint64_t max_bytes) const {
  if (root_.empty()) {
    return std::nullopt;
  }
  const std::filesystem::path path = root_ / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > max_bytes) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
      in.peek() != std::ifstream::traits_type::eof()) {
    return std::nullopt;  // shorter or longer than it was a moment ago
  }
  return bytes;
}

bool CacheFolder::keep(const std::filesystem::path& name, std::string_view bytes, bool* unchanged) {
  if (unchanged) {
    *unchanged = false;
  }
  if (root_.empty() || given_up_) {
    return false;
  }
  if (std::optional<std::string> held = read(name, bytes.size()); held && *held == bytes) {
    if (unchanged) {
      *unchanged = true;
    }
    return true;
  }
  std::string reason;
  if (!replace_file(root_ / name, bytes, reason)) {
    give_up(reason);
    return false;
  }
  return true;
}

void CacheFolder::remove(const std::filesystem::path& name) {
  if (!root_.empty()) {
    std::error_code error;
    std::filesystem::remove(root_ / name, error);
  }
}

void CacheFolder::give_up(const std::string& reason) {
  given_up_ = true;
  log_warning("cache: cannot keep the {} in {} ({}); they are made again on every start", what_,
              root_.string(), lowered(reason));
}

}  // namespace wb
