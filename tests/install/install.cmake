# cmake -DBUILD= -DEXE= -DDESIGN= -DOUT= -P install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/elsewhere")
set(prefix "${OUT}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()
foreach(file bin/vemo2swf lib/vemo2swf/export.so lib/vemo2swf/window.so share/vemo2swf/fontconfig/vemo-fonts.conf share/vemo2swf/player/ruffle.js
    share/vemo2swf/player/package.json share/man/man1/vemo2swf.1.gz)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the installation lacks ${file}")
  endif()
endforeach()
file(GLOB wasm "${prefix}/share/vemo2swf/player/*.wasm")
if(NOT wasm)
  message(FATAL_ERROR "the installed player has no .wasm file")
endif()

# The same design exported by the build tree's program and by the installed one, from another
# folder; the font rules must not come from the environment.
unset(ENV{VEMO_FONTCONFIG_FILE})
execute_process(COMMAND "${EXE}" -e "${DESIGN}" "${OUT}/built.swf"
  RESULT_VARIABLE rc OUTPUT_VARIABLE builtOut ERROR_VARIABLE builtErr)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the build tree's export failed (${rc}):\n${builtOut}${builtErr}")
endif()
execute_process(COMMAND "${prefix}/bin/vemo2swf" -e "${DESIGN}" "${OUT}/installed.swf"
  WORKING_DIRECTORY "${OUT}/elsewhere"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program's export failed (${rc})")
endif()
# The success lines name different movies; the rest (notes, warnings, the figures) must agree.
string(REPLACE "${OUT}/built.swf" "MOVIE" builtErr "${builtErr}")
string(REPLACE "${OUT}/installed.swf" "MOVIE" err "${err}")
if(err MATCHES "font configuration" OR NOT err STREQUAL builtErr)
  message(FATAL_ERROR "the installed program did not map the fonts as the build tree's did:\n"
                      "installed:\n${err}\nbuild tree:\n${builtErr}")
endif()
file(SHA256 "${OUT}/built.swf" built)
file(SHA256 "${OUT}/installed.swf" installed)
if(NOT built STREQUAL installed)
  message(FATAL_ERROR "the installed program wrote another movie than the build tree's")
endif()

# The font rules really come from the prefix: without them there, the program says where it looked.
file(REMOVE "${prefix}/share/vemo2swf/fontconfig/vemo-fonts.conf")
execute_process(COMMAND "${prefix}/bin/vemo2swf" -e "${DESIGN}" "${OUT}/without.swf"
  WORKING_DIRECTORY "${OUT}/elsewhere" OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "cannot read the font configuration '${prefix}/share/vemo2swf/fontconfig/vemo-fonts.conf'" at)
if(at EQUAL -1)
  message(FATAL_ERROR "without its font rules the installed program did not name the prefix's file:\n${err}")
endif()

# The installed --html uses the installed player.
file(MAKE_DIRECTORY "${OUT}/site")
execute_process(COMMAND "${prefix}/bin/vemo2swf" --html -e "${DESIGN}" "${OUT}/site/showcase.swf"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}/site/showcase.html" OR NOT EXISTS "${OUT}/site/player/ruffle.js")
  message(FATAL_ERROR "the installed program's --html export failed (${rc}):\n${out}${err}")
endif()
message("the installed program works from ${prefix}")
