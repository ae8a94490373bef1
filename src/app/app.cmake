# The pure part of the entry point and diagnostics builds everywhere; the executable on Windows.
add_library(zel_app_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/diagnostics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_check.cpp)
target_link_libraries(zel_app_core PUBLIC zel_display zel_record)

if(WIN32)
  add_library(zel_message_box STATIC ${CMAKE_SOURCE_DIR}/src/support/message_box_win.cpp)
  target_link_libraries(zel_message_box PUBLIC zel_text user32)

  add_library(zel_console_win STATIC ${CMAKE_CURRENT_LIST_DIR}/console_win.cpp)
  target_link_libraries(zel_console_win PUBLIC zel_app_core zel_text)

  add_executable(zel-icon WIN32
    ${CMAKE_CURRENT_LIST_DIR}/main_win.cpp
    ${CMAKE_SOURCE_DIR}/resources/zel-icon.rc)
  target_link_options(zel-icon PRIVATE -municode)
  target_include_directories(zel-icon PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  target_link_libraries(zel-icon PRIVATE zel_app_core zel_console_win zel_run_mode zel_display_win zel_message_box
                                         zel_gui_window)
endif()
