# The installation and the Debian package, checked on the build of this tree.

# cmake --install into a temporary prefix; the installed program, run from another folder, finds its
# font rules and player beside itself and writes the same movie as the build tree's.
add_test(NAME install_prefix
  COMMAND ${CMAKE_COMMAND}
    -DBUILD=${PROJECT_BINARY_DIR}
    -DEXE=$<TARGET_FILE:vemo2swf>
    -DDESIGN=${PROJECT_SOURCE_DIR}/examples/showcase.vmd
    -DOUT=${PROJECT_BINARY_DIR}/install-test
    -P ${CMAKE_CURRENT_LIST_DIR}/install.cmake)
set_tests_properties(install_prefix PROPERTIES LABELS install TIMEOUT 300)

# cpack -G DEB: the package holds the program, its data and the manual page, and depends on the
# packages that provide every library the program needs.
add_test(NAME install_deb_package
  COMMAND ${CMAKE_COMMAND}
    -DBUILD=${PROJECT_BINARY_DIR}
    -DOUT=${PROJECT_BINARY_DIR}/deb-test
    -P ${CMAKE_CURRENT_LIST_DIR}/deb.cmake)
set_tests_properties(install_deb_package PROPERTIES LABELS install TIMEOUT 300 RUN_SERIAL TRUE)
