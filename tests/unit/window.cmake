# The window: its state and refresh, the settings rules, fonts and style, and the icon picture
# everywhere; whole frames in a headless Dear ImGui context; on Windows the file dialog record,
# the icon handle and the mapped font files.
zel_unit_test(window_rules_tests
  SOURCES icon_app_test.cpp window_settings_test.cpp window_look_test.cpp window_icon_test.cpp window_size_test.cpp
  LIBS zel_gui_settings zel_gui_look zel_gui_icon_png zel_sim_display)
target_compile_definitions(window_rules_tests PRIVATE
  ZEL_WINDOW_ICON_PNG="${CMAKE_SOURCE_DIR}/resources/window-icon.png")

zel_unit_test(window_frame_tests SOURCES window_frame_test.cpp LIBS zel_gui_frame zel_sim_display)

if(WIN32)
  zel_unit_test(window_win_tests SOURCES file_dialog_win_test.cpp window_icon_win_test.cpp window_ime_win_test.cpp
                                        mapped_file_win_test.cpp
                LIBS zel_gui_dialog zel_gui_icon_png zel_gui_mapped_file)
endif()
