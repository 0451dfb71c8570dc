# The program's data folder, laid out in the build tree as it is installed: the program finds it
# relative to its own executable (<prefix>/bin/vemo2swf -> <prefix>/share/vemo2swf, and in the build
# tree <build>/vemo2swf -> <build>/share/vemo2swf), never through the source tree.
#   fontconfig/vemo-fonts.conf   our font mapping rules
#   player/                      the web player copied beside the pages of --html and --play
set(VEMO_DATA_SUBDIR share/vemo2swf)
# gzip compresses the manual page and the player's code (gzip is part of every Debian system).
find_program(VEMO_GZIP gzip REQUIRED)
set(VEMO_STAGE_DIR ${PROJECT_BINARY_DIR}/${VEMO_DATA_SUBDIR})

set(VEMO_FONTCONF_SOURCE ${PROJECT_SOURCE_DIR}/data/fontconfig/vemo-fonts.conf)
add_custom_command(
  OUTPUT ${VEMO_STAGE_DIR}/fontconfig/vemo-fonts.conf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VEMO_STAGE_DIR}/fontconfig
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VEMO_FONTCONF_SOURCE} ${VEMO_STAGE_DIR}/fontconfig/
  DEPENDS ${VEMO_FONTCONF_SOURCE}
  COMMENT "Placing the font mapping file in ${VEMO_DATA_SUBDIR}")
add_custom_target(vemo_data ALL DEPENDS ${VEMO_STAGE_DIR}/fontconfig/vemo-fonts.conf)

# The web player: the self-hosted build of the npm package pinned in player/package-lock.json,
# fetched with npm ci into the build folder (nothing of it enters the source tree).
option(VEMO_BUNDLE_PLAYER "Fetch the web player (npm ci) for the pages of --html and --play" ON)
if(VEMO_BUNDLE_PLAYER)
  find_program(VEMO_NPM npm)
  if(NOT VEMO_NPM)
    message(FATAL_ERROR "npm was not found: install it (Debian packages nodejs and npm), "
                        "or configure with -DVEMO_BUNDLE_PLAYER=OFF to build without the web player")
  endif()
  set(VEMO_PLAYER_SOURCE ${PROJECT_SOURCE_DIR}/player)
  add_custom_command(
    OUTPUT ${VEMO_STAGE_DIR}/player/package.json
    COMMAND ${CMAKE_COMMAND} -DNPM=${VEMO_NPM} -DGZIP=${VEMO_GZIP} -DSOURCE=${VEMO_PLAYER_SOURCE}
      -DWORK=${PROJECT_BINARY_DIR}/player-npm -DDEST=${VEMO_STAGE_DIR}/player
      -P ${PROJECT_SOURCE_DIR}/cmake/FetchPlayer.cmake
    DEPENDS ${VEMO_PLAYER_SOURCE}/package.json ${VEMO_PLAYER_SOURCE}/package-lock.json
      ${PROJECT_SOURCE_DIR}/cmake/FetchPlayer.cmake
    COMMENT "Fetching the web player (npm ci in player-npm)")
  add_custom_target(vemo_player ALL DEPENDS ${VEMO_STAGE_DIR}/player/package.json)
endif()
