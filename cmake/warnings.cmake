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

# wb_module(NAME SOURCES...) makes an engine or game library. Its public headers are the
# .hpp files beside its sources, included as "engine/<module>/x.hpp": they are linked into
# one folder of public headers in the build tree, which is all that other targets see of
# the module. Headers in its private/ folder are seen by its own sources only, included by
# their bare name ("physics_internal.hpp").
set(WB_PUBLIC_HEADERS ${PROJECT_BINARY_DIR}/include)
function(wb_module name)
  add_library(${name} STATIC ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(staged ${WB_PUBLIC_HEADERS}/${folder})
  file(GLOB_RECURSE stale ${staged}/*.hpp)
  if(stale)
    file(REMOVE ${stale})
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  foreach(header ${headers})
    if(NOT header MATCHES "(^|/)private/")
      get_filename_component(dir ${staged}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${staged}/${header} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${name} PUBLIC ${WB_PUBLIC_HEADERS}
                                     PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/private)
  target_link_libraries(${name} PUBLIC wb_settings)
endfunction()
