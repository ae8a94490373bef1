# The monitor-number windows: the pure parts everywhere, the popups under Wine.
zel_unit_test(identify_tests SOURCES identify_test.cpp LIBS zel_gui_identify)
if(WIN32)
  # Both need the harness's two monitors. The failure mark is process-wide and permanent, so
  # its test has a program of its own.
  zel_unit_test(identify_win_tests SOURCES identify_win_test.cpp LIBS zel_gui_identify zel_display_win)
  zel_unit_test(identify_mark_win_tests SOURCES identify_mark_win_test.cpp LIBS zel_gui_identify)
endif()
