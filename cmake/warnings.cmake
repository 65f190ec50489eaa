# Project-wide compile settings: warnings for our own targets and the optional sanitizers.
add_library(wb_settings INTERFACE)
target_compile_options(wb_settings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wno-missing-field-initializers)
if(WB_WERROR)
  target_compile_options(wb_settings INTERFACE -Werror)
endif()
# GCC 12's -Wrestrict misfires inside libstdc++'s string concatenation once -O2/-O3
# inline it (GCC bug 105651, fixed in GCC 13), which breaks the release build under -Werror.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(wb_settings INTERFACE -Wno-restrict)
endif()

if(WB_SANITIZE)
  # libstdc++ marks a vector's spare capacity for ASan, so reading past size() is caught too.
  add_compile_definitions(_GLIBCXX_SANITIZE_VECTOR)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WB_TSAN)
  if(WB_SANITIZE)
    message(FATAL_ERROR "WB_TSAN and WB_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
