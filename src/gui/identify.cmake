# The monitor-number windows: placement and the shared labels everywhere (tested natively),
# the popups and their worker thread on Windows.
find_package(Threads REQUIRED)
add_library(zel_gui_identify STATIC identify.cpp)
target_link_libraries(zel_gui_identify PUBLIC zel_display zel_text Threads::Threads)
if(WIN32)
  target_sources(zel_gui_identify PRIVATE identify_win.cpp)
  target_link_libraries(zel_gui_identify PUBLIC user32 gdi32)
endif()
