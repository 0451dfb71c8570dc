# Exports the example with --html, then opens its page served by vemo2swf --serve in headless
# Chromium: with CHECKS, watches it play (player/page-checks.mjs); with MAX_COLD_BYTES, opens it
# with an empty cache and again as a revisit, and checks what came over the connection
# (player/page-load.mjs).
#   cmake -DNODE= -DHARNESS= -DEXE= -DDESIGN= -DOUT= [-DCHECKS=] [-DMAX_COLD_BYTES=] -P html-page.cmake
if(NOT NODE)
  message(FATAL_ERROR "node was not found: install Node.js (Debian package nodejs) and re-run cmake")
endif()
if(NOT EXISTS "${HARNESS}/node_modules/playwright-core/package.json")
  message(FATAL_ERROR "the player harness packages are missing: run npm ci in tests/e2e/player")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/site")
execute_process(COMMAND "${EXE}" --html -e "${DESIGN}" "${OUT}/site/showcase.swf"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the export with --html failed (${rc})")
endif()
foreach(file showcase.swf showcase.html player/ruffle.js)
  if(NOT EXISTS "${OUT}/site/${file}")
    message(FATAL_ERROR "the export with --html did not write ${file}")
  endif()
endforeach()
file(GLOB wasm "${OUT}/site/player/*.wasm")
if(NOT wasm)
  message(FATAL_ERROR "the player folder has no .wasm file")
endif()
if(CHECKS)
  execute_process(COMMAND "${NODE}" "${HARNESS}/page-checks.mjs" --exe "${EXE}" --site "${OUT}/site"
      --page showcase.html --checks "${CHECKS}" --out "${OUT}"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the page checks failed (${rc}); screenshots are in ${OUT}")
  endif()
endif()
if(MAX_COLD_BYTES)
  execute_process(COMMAND "${NODE}" "${HARNESS}/page-load.mjs" --exe "${EXE}" --site "${OUT}/site"
      --page showcase.html --visits 2 --max-cold-bytes "${MAX_COLD_BYTES}" --revisit-unchanged player/
      --json "${OUT}/page-load.json"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the page cost more than it should (${rc}); see above")
  endif()
endif()
