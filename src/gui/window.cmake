# The window's own pieces. The rules, the look and the frame build everywhere (the tests drive
# them in a headless Dear ImGui context); the Win32 window and its file dialog on Windows.
add_library(zel_gui_settings STATIC ${CMAKE_CURRENT_LIST_DIR}/settings.cpp)
target_link_libraries(zel_gui_settings PUBLIC zel_gui_core zel_record zel_shell)

add_library(zel_gui_look STATIC ${CMAKE_CURRENT_LIST_DIR}/window_look.cpp ${CMAKE_CURRENT_LIST_DIR}/window_app.cpp
                         ${CMAKE_CURRENT_LIST_DIR}/window_size.cpp)
target_link_libraries(zel_gui_look PUBLIC zel_gui_core zel_text)

add_library(zel_gui_icon_png STATIC ${CMAKE_CURRENT_LIST_DIR}/window_icon.cpp)
target_include_directories(zel_gui_icon_png PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zel_gui_icon_png PUBLIC zel_thirdparty)
if(WIN32)
  target_sources(zel_gui_icon_png PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_icon_win.cpp)
  target_link_libraries(zel_gui_icon_png PUBLIC gdi32 user32)
endif()

add_library(zel_gui_frame STATIC ${CMAKE_CURRENT_LIST_DIR}/frame_panels.cpp)
target_link_libraries(zel_gui_frame PUBLIC zel_gui_core zel_gui_settings zel_gui_look zel_gui_create zel_gui_overview
                                           zel_record zel_shell)

if(WIN32)
  add_library(zel_gui_dialog STATIC ${CMAKE_CURRENT_LIST_DIR}/file_dialog_win.cpp)
  target_link_libraries(zel_gui_dialog PUBLIC zel_gui_settings comdlg32)

  add_library(zel_gui_mapped_file STATIC ${CMAKE_CURRENT_LIST_DIR}/mapped_file_win.cpp)
  target_include_directories(zel_gui_mapped_file PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zel_gui_mapped_file PUBLIC zel_files)

  add_library(zel_gui_window STATIC ${CMAKE_CURRENT_LIST_DIR}/window_win.cpp)
  target_include_directories(zel_gui_window PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  target_link_libraries(zel_gui_window PUBLIC zel_gui_frame zel_gui_dialog zel_gui_icon_png zel_gui_create_win
                                              zel_gui_mapped_file zel_display_win zel_files zel_log zel_message_box opengl32 gdi32)
endif()
