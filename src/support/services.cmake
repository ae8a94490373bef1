# The log file and the shell start. The text rules of the shell build everywhere; the shell
# calls only on Windows.
add_library(zel_log STATIC ${CMAKE_CURRENT_LIST_DIR}/log.cpp)
target_link_libraries(zel_log PUBLIC zel_text)

add_library(zel_shell STATIC ${CMAKE_CURRENT_LIST_DIR}/shell.cpp)
target_link_libraries(zel_shell PUBLIC zel_text)
if(WIN32)
  target_sources(zel_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/shell_win.cpp)
  target_link_libraries(zel_shell PUBLIC shell32 ole32)
endif()
