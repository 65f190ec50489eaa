/*
 * Saves an RGBA image as a PNG through stb_image_write, whose code is compiled in here as static
 * functions.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/renderer.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace wb {

bool write_png(const std::filesystem::path& file, int width, int height,
               const std::vector<std::uint8_t>& rgba) {
  // A short buffer is refused because stb would read past its end; 2 by 2 pixels need 16 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  std::string name = file.string();
  // Rows are tightly packed; stb returns 0 on failure.
  return stbi_write_png(name.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace wb
