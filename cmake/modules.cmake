# Module walls. Every library of the engine, the game and the program stages its public
# headers in a folder of its own in the build tree, build/include/<target>/, at the path
# they are included by ("engine/physics/physics_world.hpp"), and puts only that folder on
# its users' include path. So a target sees the public headers of the libraries it links
# (and of what they link publicly) and nothing else; no target has the source root on its
# include path. Headers in a module's private/ folder are seen by its own sources only,
# included by their bare name ("physics_internal.hpp"). tests/walls probes the walls.

set(WB_STAGED_HEADERS ${PROJECT_BINARY_DIR}/include)

# wb_stage_headers(TARGET SCOPE HEADERS...) links each header (a path relative to the
# current source folder) into TARGET's staged folder and puts that folder on the include
# path with SCOPE (PUBLIC, or INTERFACE for a library without sources).
function(wb_stage_headers target scope)
  set(staged ${WB_STAGED_HEADERS}/${target})
  file(GLOB_RECURSE stale LIST_DIRECTORIES false ${staged}/*)
  if(stale)
    file(REMOVE ${stale})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(header ${ARGN})
    if(folder)
      set(link ${staged}/${folder}/${header})
    else()
      set(link ${staged}/${header})
    endif()
    get_filename_component(dir ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${link} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${staged})
  target_include_directories(${target} ${scope} ${staged})
endfunction()

# wb_public_headers(OUT [PATTERNS...]) lists the headers of the current source folder that
# match the glob patterns (all of them, "*.hpp" in every sub-folder, when none are given),
# leaving out private/ folders and sub-folders that hold a library of their own (a
# CMakeLists.txt).
function(wb_public_headers out)
  set(headers)
  if(ARGN)
    foreach(pattern ${ARGN})
      file(GLOB found CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
           ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
      list(APPEND headers ${found})
    endforeach()
  else()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  endif()
  set(public)
  foreach(header ${headers})
    if(header MATCHES "(^|/)private/")
      continue()
    endif()
    get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR}/${header} DIRECTORY)
    set(own_library FALSE)
    while(NOT dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
      if(EXISTS ${dir}/CMakeLists.txt)
        set(own_library TRUE)
      endif()
      get_filename_component(dir ${dir} DIRECTORY)
    endwhile()
    if(NOT own_library)
      list(APPEND public ${header})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES public)
  set(${out} ${public} PARENT_SCOPE)
endfunction()

# wb_module(NAME SOURCES... [HEADERS PATTERNS...]) makes a library of the engine, the game
# or the program. Its public headers are those of its folder (wb_public_headers); a library
# that shares its folder with another names its own with HEADERS. Its private/ folder is
# on its own include path only.
function(wb_module name)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  wb_public_headers(headers ${ARG_HEADERS})
  wb_stage_headers(${name} PUBLIC ${headers})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/private)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/private)
  endif()
  target_link_libraries(${name} PUBLIC wb_settings)
endfunction()
