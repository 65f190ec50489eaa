// libFuzzer target for the checked-form reader: any bytes as a stored form, which must be
// refused or decode to a document whose form, made again, decodes to the same form. The
// first byte chooses what the rest is: a whole form as found on disk (read with the key its
// header claims, so that only the checksum stands in the way), or a node count (two bytes)
// and a body sealed as our writer seals it, as a forger would, so that the fuzzer works on
// the decoder's own bounds behind the checksum.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   ./build/fuzz/fuzz/document_form_fuzz fuzz/corpus/document_form -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/data/document_form.hpp"

namespace {

std::uint64_t u64_at(std::string_view bytes, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string form;
  wb::FormKey key;
  if ((data[0] & 1) != 0) {
    if (rest.size() < 2) {
      return 0;
    }
    const std::uint64_t nodes =
        static_cast<unsigned char>(rest[0]) |
        (static_cast<std::uint64_t>(static_cast<unsigned char>(rest[1])) << 8);
    key = {1, 2, rest.size()};
    form = wb::seal_form(rest.substr(2), nodes, key);
  } else {
    form = std::string(rest);
    if (form.size() >= 32) {
      key = {u64_at(form, 8), u64_at(form, 16), u64_at(form, 24)};
    }
  }
  std::optional<wb::YamlDocument> document = wb::decode_document(form, key);
  if (!document) {
    return 0;
  }
  // What was read is a document our own writer can write, and writing it is stable.
  std::optional<std::string> again = wb::encode_document(document->root(), key);
  if (!again) {
    std::abort();
  }
  std::optional<wb::YamlDocument> reread = wb::decode_document(*again, key);
  if (!reread || wb::encode_document(reread->root(), key) != again) {
    std::abort();
  }
  return 0;
}
