# SPDX-License-Identifier: GPL-3.0-or-later
# The tests of the Windows build, run under Wine by tests/wine-run.sh: offscreen as on Linux,
# results through QtTest's -o, each with a timeout. Tests are left out by name where they stand on
# what Windows or Wine does not have, or where Wine answers otherwise than Windows would:
#   tst_inifile, tst_history, tst_one_record, tst_meter_run, tst_meter_ops, tst_startup,
#     tst_statusbar, tst_desktop, tst_history_window, tst_calendar: POSIX calls of their own (modes,
#     inodes, fork, kill, links, FIFOs) to make the faults they check; tst_windows_platform checks
#     the Windows files' faults instead;
#   tst_instance: fork and setuid for a second copy and a stranger; tst_windows_platform checks the
#     Windows marker;
#   tst_alarm_sound: records ALSA's output; Windows' Beep has no stream to record;
#   tst_team, tst_team_window: a PostgreSQL server made per test with initdb, a Linux one;
#   tst_live_server, tst_live_hostile, tst_live_view: the live view is not in the Windows build;
#   tst_run_commands: an unwritable settings file made with a mode Wine's files do not keep;
#   tst_window_layout, tst_meeting, tst_cached_text: Wine's fonts and frames give other pixel
#     figures (shares, sizes, the glyph cache) than the ones these tests hold;
#   tst_tray: Wine's desktop always offers a notification area, even offscreen;
#   tst_configuration_panel, tst_accessibility, tst_calendar_window, tst_number_edit: Wine gives
#     window activation and the meter's seconds late when other work loads the cores;
#   tst_fault_injection: does not end within the timeout under Wine;
#   tst_history_period: its Berlin days come from TZ=Europe/Berlin, a form Windows' C library does
#     not read (it wants "CET-1CEST"), and Wine's zone is the machine's.
# Their helpers are Linux programs.
list(FILTER TEST_ENV EXCLUDE REGEX "^TARVO_(LOCKHOLDER|TEAMSENDER)=")
foreach(test tst_meter_texts tst_value_forms tst_roles tst_windows_platform)
  set(${test}_RUNNER bash ${CMAKE_CURRENT_SOURCE_DIR}/wine-run.sh)
  tarvo_test(${test} CORE ${test}.cpp)
endforeach()
foreach(test tst_date_format tst_fit_arithmetic tst_pictures tst_tick tst_fit_readout tst_limit_modes
    tst_roles_window)
  set(${test}_RUNNER bash ${CMAKE_CURRENT_SOURCE_DIR}/wine-run.sh)
  tarvo_test(${test} WINDOW ${test}.cpp)
endforeach()
