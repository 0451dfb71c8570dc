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

# The bundled example, exported by the program and played in the real player: shapes of every kind
# moving, fading and changing colour, text, the common layers and the scene changes.
add_test(NAME e2e_showcase_player
  COMMAND ${CMAKE_COMMAND}
    -DNODE=${VEMO_NODE}
    -DHARNESS=${CMAKE_CURRENT_LIST_DIR}/player
    -DEXE=$<TARGET_FILE:vemo2swf>
    -DDESIGN=${PROJECT_SOURCE_DIR}/examples/showcase.vmd
    -DCHECKS=${CMAKE_CURRENT_LIST_DIR}/showcase-checks.json
    -DOUT=${PROJECT_BINARY_DIR}/e2e/showcase
    -P ${CMAKE_CURRENT_LIST_DIR}/showcase.cmake)
set_tests_properties(e2e_showcase_player PROPERTIES LABELS e2e TIMEOUT 300)
if(TARGET test_e2e)
  add_dependencies(test_e2e make_showcase)
endif()

# The example exported with --html, its folder served by vemo2swf --serve, and the page watched in
# headless Chromium: the movie starts by itself and plays its scenes at its place on the page.
add_test(NAME e2e_html_page_player
  COMMAND ${CMAKE_COMMAND}
    -DNODE=${VEMO_NODE}
    -DHARNESS=${CMAKE_CURRENT_LIST_DIR}/player
    -DEXE=$<TARGET_FILE:vemo2swf>
    -DDESIGN=${PROJECT_SOURCE_DIR}/examples/showcase.vmd
    -DCHECKS=${CMAKE_CURRENT_LIST_DIR}/html-page-checks.json
    -DOUT=${PROJECT_BINARY_DIR}/e2e/html-page
    -P ${CMAKE_CURRENT_LIST_DIR}/html-page.cmake)
set_tests_properties(e2e_html_page_player PROPERTIES LABELS e2e TIMEOUT 300)

# The same page opened with an empty cache and then again: the player's code comes compressed (at
# most 6 MB for the whole first visit, 15 MB uncompressed), and a revisit is answered 304 Not
# Modified for every file of the player, with no body.
add_test(NAME e2e_html_page_transfer
  COMMAND ${CMAKE_COMMAND}
    -DNODE=${VEMO_NODE}
    -DHARNESS=${CMAKE_CURRENT_LIST_DIR}/player
    -DEXE=$<TARGET_FILE:vemo2swf>
    -DDESIGN=${PROJECT_SOURCE_DIR}/examples/showcase.vmd
    -DMAX_COLD_BYTES=6000000
    -DOUT=${PROJECT_BINARY_DIR}/e2e/html-page-transfer
    -P ${CMAKE_CURRENT_LIST_DIR}/html-page.cmake)
set_tests_properties(e2e_html_page_transfer PROPERTIES LABELS e2e TIMEOUT 300)

# The renderer against the real player: the example and the designs of make_render_designs (every
# actor kind, pictures of each kind, texts, see-through and fading shapes in nested groups, a menu
# and scene changes), exported, played in the real player and drawn by vemo2swf --render; chosen
# frames are compared pixel by pixel (see render/compare.json for the limits and their reasons).
add_executable(make_render_designs ${CMAKE_CURRENT_LIST_DIR}/render/make_render_designs.cpp)
target_link_libraries(make_render_designs PRIVATE vemo_test_support)
vemo_strict_warnings(make_render_designs)
add_test(NAME e2e_render_agreement
  COMMAND ${CMAKE_COMMAND}
    -DNODE=${VEMO_NODE}
    -DHARNESS=${CMAKE_CURRENT_LIST_DIR}/player
    -DEXE=$<TARGET_FILE:vemo2swf>
    -DMAKER=$<TARGET_FILE:make_render_designs>
    -DSHOWCASE=${PROJECT_SOURCE_DIR}/examples/showcase.vmd
    -DCOMPARE=${CMAKE_CURRENT_LIST_DIR}/render/compare.json
    -DOUT=${PROJECT_BINARY_DIR}/e2e/render-agreement
    -P ${CMAKE_CURRENT_LIST_DIR}/render/agreement.cmake)
set_tests_properties(e2e_render_agreement PROPERTIES LABELS e2e TIMEOUT 600)
if(TARGET test_e2e)
  add_dependencies(test_e2e make_render_designs)
endif()

# A batch split among the four tasks of a Slurm array job on a real Slurm cluster of this machine
# (its controller, node and authentication daemon started and stopped by the test, with a private
# configuration), the shares' reports merged and compared with one machine's batch. Skipped (77)
# without root or without the packages slurm-wlm and munge.
add_test(NAME e2e_slurm_shards
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/slurm-shards.sh $<TARGET_FILE:vemo2swf>
    ${PROJECT_SOURCE_DIR}/examples/showcase.vmd)
set_tests_properties(e2e_slurm_shards PROPERTIES LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77)
