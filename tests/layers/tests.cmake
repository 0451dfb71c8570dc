# The layer table of ARCHITECTURE.md says what the build does: the same layers, linking the same
# layers below them, in the same order.
add_test(NAME layers_match_architecture
  COMMAND ${CMAKE_COMMAND}
    -DLAYERS=${PROJECT_SOURCE_DIR}/src/CMakeLists.txt
    -DARCHITECTURE=${PROJECT_SOURCE_DIR}/ARCHITECTURE.md
    -P ${CMAKE_CURRENT_LIST_DIR}/check-layers.cmake)
set_tests_properties(layers_match_architecture PROPERTIES LABELS layers)
