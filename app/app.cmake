# The module list shared by the windowed game, the headless runner and tests.
add_library(wb_app_modules STATIC modules.cpp)
target_include_directories(wb_app_modules PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(wb_app_modules PUBLIC wb_settings wb_core)
target_link_libraries(wb_app_modules PUBLIC wb_platform)
target_link_libraries(wb_app_modules PUBLIC wb_anim wb_ui wb_minimap)
