// One compile of a module wall: built as a target outside the module is (tests/walls/
// CMakeLists.txt), it reaches for the header WB_PROBE_HEADER names, which must not be found.
#include WB_PROBE_HEADER
