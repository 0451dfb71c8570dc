# Runs the player harness on its fixture movies (see make-fixture.mjs).
#   cmake -DNODE=<node> -DHARNESS=<this folder> -DOUT=<scratch folder> -P selftest.cmake
if(NOT NODE)
  message(FATAL_ERROR "node was not found: install Node.js (Debian package nodejs) and re-run cmake")
endif()
foreach(package playwright-core @ruffle-rs/ruffle pngjs)
  if(NOT EXISTS "${HARNESS}/node_modules/${package}/package.json")
    message(FATAL_ERROR "the player harness packages are missing (no ${package}): run npm ci in tests/e2e/player")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${NODE}" "${HARNESS}/make-fixture.mjs" "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make-fixture.mjs failed (${rc})")
endif()

execute_process(COMMAND "${NODE}" "${HARNESS}/run-checks.mjs" "${OUT}/fixture-checks.json" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fixture checks failed (${rc}); screenshots of the failing steps are in ${OUT}")
endif()

# A movie the player logs errors for must fail the run even though its pixel check passes.
execute_process(COMMAND "${NODE}" "${HARNESS}/run-checks.mjs" "${OUT}/broken-checks.json"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 1 OR NOT out MATCHES "FAIL broken.swf [^\n]*the player logged an error: ERROR")
  message(FATAL_ERROR "the runner did not fail on a movie the player logged errors for (exit ${rc})")
endif()
message("broken.swf failed as it should")
