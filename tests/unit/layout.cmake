# Layout capture, comparison, rebuild and restore on the simulated machine.
zel_unit_test(engine_tests SOURCES layout_test.cpp rebuild_test.cpp restore_test.cpp LIBS zel_sim_display)

if(WIN32)
  # Through the real user32 calls: run it inside the Wine harness (two monitors).
  zel_unit_test(engine_win_tests SOURCES engine_win_test.cpp LIBS zel_display_win)
endif()
