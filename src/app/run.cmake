# Run mode: the portable sequence, and on Windows its production environment.
add_library(zel_run_mode STATIC ${CMAKE_CURRENT_LIST_DIR}/run_mode.cpp)
target_link_libraries(zel_run_mode PUBLIC zel_record zel_display zel_text)
if(WIN32)
  target_sources(zel_run_mode PRIVATE ${CMAKE_CURRENT_LIST_DIR}/run_env_win.cpp)
  target_link_libraries(zel_run_mode PUBLIC zel_log zel_shell zel_message_box)
endif()
