# End-to-end tests that play movies in the real player: Ruffle in headless Chromium, driven by the
# Node harness in player/ (its packages come from `npm ci` in tests/e2e/player).
find_program(VEMO_NODE NAMES node nodejs)

# The harness on its own hand-made movies: proves the clock, the pixel reading, mouse input and the
# failure on player errors without the exporter.
add_test(NAME e2e_player_selftest
  COMMAND ${CMAKE_COMMAND}
    -DNODE=${VEMO_NODE}
    -DHARNESS=${CMAKE_CURRENT_LIST_DIR}/player
    -DOUT=${PROJECT_BINARY_DIR}/e2e/player-selftest
    -P ${CMAKE_CURRENT_LIST_DIR}/player/selftest.cmake)
set_tests_properties(e2e_player_selftest PROPERTIES LABELS e2e TIMEOUT 180)
