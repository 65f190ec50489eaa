# The platform layer beside the log: preference store and platform services.
find_package(SQLite3 REQUIRED)

wb_module(wb_platform
  preferences.cpp
  platform_services.cpp
)
target_link_libraries(wb_platform PUBLIC wb_core wb_log PRIVATE SQLite::SQLite3)
