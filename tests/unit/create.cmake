# Icon creation on the simulated machine with a scripted creation seam; on Windows also the
# desktop shortcut through the real shell-link object.
zel_unit_test(create_icon_tests SOURCES create_icon_test.cpp LIBS zel_gui_create zel_sim_display)
if(WIN32)
  zel_unit_test(shortcut_win_tests SOURCES shortcut_win_test.cpp LIBS zel_gui_create_win)
endif()
