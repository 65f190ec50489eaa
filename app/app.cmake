# The module list shared by the windowed game, the headless runner and tests.
add_library(wb_app_modules STATIC modules.cpp)
target_include_directories(wb_app_modules PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wb_app_modules PUBLIC wb_settings wb_core)
target_link_libraries(wb_app_modules PUBLIC wb_platform)
target_link_libraries(wb_app_modules PUBLIC wb_data)
target_link_libraries(wb_app_modules PUBLIC wb_anim wb_audio wb_ui wb_minimap)
target_link_libraries(wb_app_modules PUBLIC game_register)
target_link_libraries(wb_app_modules PUBLIC wb_visual)
target_link_libraries(wb_app_modules PUBLIC wb_physics wb_joystick)
target_link_libraries(wb_app_modules PUBLIC wb_nav)
target_link_libraries(wb_app_modules PUBLIC wb_input)
target_link_libraries(wb_app_modules PUBLIC wb_admob wb_vexa)

# The sample scene's behaviours (content/scenes/sample.yaml), registered with every type.
add_library(wb_app_sample STATIC sample/sample.cpp)
target_include_directories(wb_app_sample PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wb_app_sample PUBLIC wb_settings wb_core wb_log)
target_link_libraries(wb_app_modules PUBLIC wb_app_sample)

# The command interpreter of the headless runner and the in-game console.
add_library(wb_app_commands STATIC script_parser.cpp members.cpp digest.cpp commands.cpp)
target_include_directories(wb_app_commands PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wb_app_commands PUBLIC wb_settings wb_core wb_log wb_input wb_anim
                                             wb_ad_settings)
if(TARGET wb_platform)
  target_link_libraries(wb_app_commands PUBLIC wb_platform)
  target_compile_definitions(wb_app_commands PRIVATE WB_HAVE_PLATFORM=1)
endif()
if(TARGET wb_ui)
  target_link_libraries(wb_app_commands PUBLIC wb_ui)
  target_compile_definitions(wb_app_commands PRIVATE WB_HAVE_UI=1)
endif()
if(TARGET wb_joystick)
  target_link_libraries(wb_app_commands PUBLIC wb_joystick)
  target_compile_definitions(wb_app_commands PRIVATE WB_HAVE_JOYSTICK=1)
endif()

# The program: start-up shared by both faces, the headless runner and `wildbite check`.
# The windowed face is windowed.cpp (with the renderer's libraries linked to wildbite);
# until it exists, no_window.cpp says that this build has no window.
if(TARGET wb_data)
  find_package(CLI11 REQUIRED)
  add_library(wb_app_session STATIC session.cpp options.cpp monkey.cpp)
  # The autoplayer and the input tapes of recorded runs.
  target_sources(wb_app_session PRIVATE autoplay/input_tape.cpp autoplay/input_port.cpp
    autoplay/screen_reader.cpp autoplay/steering.cpp autoplay/level_plans.cpp
    autoplay/autoplayer.cpp autoplay/runs.cpp)
  target_link_libraries(wb_app_session PUBLIC wb_app_modules wb_app_commands wb_data)
  add_executable(wildbite main.cpp)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/windowed.cpp)
    target_sources(wildbite PRIVATE windowed.cpp)
  else()
    target_sources(wildbite PRIVATE no_window.cpp)
  endif()
  target_link_libraries(wildbite PRIVATE wb_app_session CLI11::CLI11)
  if(TARGET wb_render AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/windowed.cpp)
    # The windowed face: renderer, input devices, console, ad view.
    find_package(SDL2 REQUIRED)
    add_library(wb_app_console STATIC console.cpp)
    target_link_libraries(wb_app_console PUBLIC wb_app_commands wb_render)
    target_link_libraries(wildbite PRIVATE wb_app_console wb_render wb_audio_device SDL2::SDL2)
  endif()
endif()
