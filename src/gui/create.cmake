# Icon creation: the action itself everywhere (tests drive it with fakes), and on Windows the
# desktop shortcut and the production side of the creation seam.
add_library(zel_gui_create STATIC ${CMAKE_CURRENT_LIST_DIR}/create_icon.cpp)
target_link_libraries(zel_gui_create PUBLIC zel_gui_core zel_record zel_display zel_shell zel_text)

if(WIN32)
  add_library(zel_gui_create_win STATIC ${CMAKE_CURRENT_LIST_DIR}/shortcut_win.cpp
                                        ${CMAKE_CURRENT_LIST_DIR}/create_icon_win.cpp)
  target_link_libraries(zel_gui_create_win PUBLIC zel_gui_create zel_log zel_message_box zel_record zel_files
                                                  zel_shell ole32 oleaut32 uuid shell32)
endif()
