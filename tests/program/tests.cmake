# The program and the modules it loads for its modes (cmake/Program.cmake): what each links, and
# that the program alone still reads its command line and says so when a module is missing.
add_test(NAME program_loads_only_what_its_mode_uses
  COMMAND ${CMAKE_COMMAND}
    -DEXE=$<TARGET_FILE:vemo2swf>
    -DEXPORT_MODULE=$<TARGET_FILE:vemo2swf_export>
    -DWINDOW_MODULE=$<TARGET_FILE:vemo2swf_window>
    -DOUT=${PROJECT_BINARY_DIR}/program-test
    -P ${CMAKE_CURRENT_LIST_DIR}/modules.cmake)
set_tests_properties(program_loads_only_what_its_mode_uses PROPERTIES LABELS program TIMEOUT 120)
