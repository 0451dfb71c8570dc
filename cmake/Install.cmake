# Installation and the Debian package. The layout is the one the program looks for beside its
# executable (see DataDir.cmake): bin/vemo2swf, share/vemo2swf/..., share/man/man1/vemo2swf.1.gz.

# `cmake --install` and cpack install what is built; they do not build it first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(VEMO_MANPAGE_SOURCE ${PROJECT_SOURCE_DIR}/doc/vemo2swf.1)
set(VEMO_MANPAGE_GZ ${PROJECT_BINARY_DIR}/vemo2swf.1.gz)
# -n leaves the name and time out, so the same page always gives the same bytes.
add_custom_command(
  OUTPUT ${VEMO_MANPAGE_GZ}
  COMMAND ${VEMO_GZIP} -9 -n -c ${VEMO_MANPAGE_SOURCE} > ${VEMO_MANPAGE_GZ}
  DEPENDS ${VEMO_MANPAGE_SOURCE}
  COMMENT "Compressing the manual page")
add_custom_target(vemo_manpage ALL DEPENDS ${VEMO_MANPAGE_GZ})

install(TARGETS vemo2swf RUNTIME DESTINATION bin)
install(FILES ${VEMO_FONTCONF_SOURCE} DESTINATION ${VEMO_DATA_SUBDIR}/fontconfig)
if(VEMO_BUNDLE_PLAYER)
  install(DIRECTORY ${VEMO_STAGE_DIR}/player DESTINATION ${VEMO_DATA_SUBDIR})
endif()
install(FILES ${VEMO_MANPAGE_GZ} DESTINATION share/man/man1)

# Who answers for the package: the Maintainer field, and the contact in its copyright file.
set(VEMO_PACKAGE_MAINTAINER "Seed 94473317 maintainers <maintainers@users.noreply.c-seed-94473317.example>"
  CACHE STRING "The package's maintainer, as \"Name <address>\"")
# The package's copyright file, as Debian keeps them: /usr/share/doc/vemo2swf/copyright.
configure_file(${PROJECT_SOURCE_DIR}/doc/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION share/doc/vemo2swf)

set(CPACK_PACKAGE_NAME vemo2swf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns Vemo design files into Flash movies")
set(CPACK_PACKAGE_DESCRIPTION
  "vemo2swf loads Vemo design files (.vmd, .vmx), plays every scene frame by frame and writes one\
 SWF movie. It can also write web pages that play the movies with a bundled player, and serve\
 them on this computer.")
set(CPACK_PACKAGE_CONTACT "${VEMO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VEMO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time packages: the libraries the program links (tests/install checks that each library
# the installed program needs comes from one of these), fontconfig's tools and the Liberation faces
# that stand in for the Windows ones.
set(VEMO_DEB_DEPENDS
  libc6 libstdc++6 libgcc-s1 zlib1g libfreetype6 libfontconfig1 fontconfig fonts-liberation2
  libjpeg62-turbo libpng16-16 libfltk1.3 libfltk-images1.3 libx11-6 libsndfile1 libmpg123-0
  libsamplerate0 libmp3lame0 libavcodec59 libavformat59 libswscale6 libavutil57 libavfilter8)
list(JOIN VEMO_DEB_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# --play and the window's Play button open the page with xdg-open when it is there; without it they
# print the address.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
