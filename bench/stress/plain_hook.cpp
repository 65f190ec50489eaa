/*
 * Defines PlainHook's empty virtual bodies out of line, so timed calls stay real.
 */
#include "plain_hook.hpp"

namespace stress {

PlainHook::~PlainHook() = default;
void PlainHook::on_frame() {}

}  // namespace stress
