/*
 * Copies the world's scene errors to standard error before a frame and latches the failure, so
 * finish replaces whatever code the run had with 1.
 */
#include "app/driver/scene_failure_source.hpp"

#include <cstdio>

namespace app {

bool SceneFailureSource::feed(Driver& driver) {
  const std::vector<std::string>& errors = driver.world().scene_errors();
  if (errors.empty()) {
    return true;
  }
  for (const std::string& line : errors) {
    std::fprintf(stderr, "wildbite: %s\n", line.c_str());
  }
  failed_ = true;
  return false;
}

int SceneFailureSource::finish(Driver& driver, int code) {
  (void)driver;
  return failed_ ? 1 : code;
}

}  // namespace app
