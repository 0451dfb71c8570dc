# A batch with --html --thumbnails over a small archive (the example twice, in two folders, and a
# damaged design), then its gallery looked at in headless Chromium (player/gallery-checks.mjs).
#   cmake -DNODE= -DHARNESS= -DEXE= -DDESIGN= -DOUT= -P gallery.cmake
if(NOT NODE)
  message(FATAL_ERROR "node was not found: install Node.js (Debian package nodejs) and re-run cmake")
endif()
if(NOT EXISTS "${HARNESS}/node_modules/playwright-core/package.json")
  message(FATAL_ERROR "the player harness packages are missing: run npm ci in tests/e2e/player")
endif()
file(REMOVE_RECURSE "${OUT}")
get_filename_component(examples "${DESIGN}" DIRECTORY)
foreach(folder intro "more shows")
  file(MAKE_DIRECTORY "${OUT}/archive/${folder}")
  file(COPY "${DESIGN}" "${examples}/images" DESTINATION "${OUT}/archive/${folder}")
endforeach()
file(RENAME "${OUT}/archive/more shows/showcase.vmd" "${OUT}/archive/more shows/finale.vmd")
file(WRITE "${OUT}/archive/broken.vmd" "this is not a design file at all")
execute_process(COMMAND "${EXE}" --batch "${OUT}/archive" -o "${OUT}/site" --html --thumbnails
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the batch should fail for broken.vmd alone (exit 1), it exited ${rc}")
endif()
foreach(file intro/showcase.swf intro/showcase.poster.png intro/showcase.thumb.png
             "more shows/finale.poster.png" "more shows/finale.thumb.png" index.html)
  if(NOT EXISTS "${OUT}/site/${file}")
    message(FATAL_ERROR "the batch did not write ${file}")
  endif()
endforeach()
execute_process(COMMAND "${NODE}" "${HARNESS}/gallery-checks.mjs" --exe "${EXE}" --site "${OUT}/site"
    --designs 3 --failed 1 --name FINALE --named 1
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the gallery checks failed (${rc})")
endif()
