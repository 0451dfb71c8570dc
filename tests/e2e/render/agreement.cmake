# Exports the example and the render designs, then compares chosen frames of each movie drawn by
# the real player and by vemo2swf --render (compare-render.mjs).
#   cmake -DNODE= -DHARNESS= -DEXE= -DMAKER= -DSHOWCASE= -DCOMPARE= -DOUT= -P agreement.cmake
if(NOT NODE)
  message(FATAL_ERROR "node was not found: install Node.js (Debian package nodejs) and re-run cmake")
endif()
if(NOT EXISTS "${HARNESS}/node_modules/playwright-core/package.json")
  message(FATAL_ERROR "the player harness packages are missing: run npm ci in tests/e2e/player")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${MAKER}" "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_render_designs failed (${rc})")
endif()
foreach(pair "${SHOWCASE}=showcase" "${OUT}/samples.vmd=samples" "${OUT}/menu.vmd=menu")
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 design)
  list(GET parts 1 name)
  execute_process(COMMAND "${EXE}" -q -e "${design}" "${OUT}/${name}.swf"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the export of ${design} failed (${rc}):\n${out}${err}")
  endif()
endforeach()
configure_file("${COMPARE}" "${OUT}/compare.json" COPYONLY)
execute_process(COMMAND "${NODE}" "${HARNESS}/compare-render.mjs" "${OUT}/compare.json" --exe "${EXE}"
  --out "${OUT}/pictures" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the renderer does not agree with the player (${rc}); the pictures of the failing "
                      "frames and maps of their differing pixels are in ${OUT}/pictures")
endif()
