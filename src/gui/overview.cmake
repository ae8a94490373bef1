# The monitor overview: the central panel of the window.
add_library(zel_gui_overview STATIC ${CMAKE_CURRENT_LIST_DIR}/overview.cpp)
target_link_libraries(zel_gui_overview PUBLIC zel_gui_core zel_gui_identify zel_display zel_shell)
