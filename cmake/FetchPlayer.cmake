# Installs the pinned web player with npm ci in WORK and copies the files a page needs to DEST, each
# code file with a gzip-compressed copy beside it (NAME.gz, as old as NAME) that the local server
# sends to browsers that take it: a page then loads some 5 MB of player instead of 15 MB.
#   cmake -DNPM= -DGZIP= -DSOURCE=<project>/player -DWORK=<scratch> -DDEST=<stage>/player -P FetchPlayer.cmake
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${SOURCE}/package.json" "${SOURCE}/package-lock.json" DESTINATION "${WORK}")
execute_process(COMMAND "${NPM}" ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "npm ci failed (${rc}) in ${WORK}: the web player could not be fetched")
endif()
set(package "${WORK}/node_modules/@ruffle-rs/ruffle")
# The loader, its code chunks, the WebAssembly builds and the licences; not the source maps.
file(GLOB files "${package}/ruffle.js" "${package}/core.ruffle.*.js" "${package}/*.wasm"
  "${package}/LICENSE*" "${package}/package.json")
list(FILTER files EXCLUDE REGEX "\\.map$")
if(NOT EXISTS "${package}/ruffle.js" OR NOT files MATCHES "\\.wasm")
  message(FATAL_ERROR "the web player package in ${package} lacks ruffle.js or its .wasm files")
endif()
# Laid out beside and renamed into place, so a failed copy never leaves half a player.
file(REMOVE_RECURSE "${DEST}.new")
file(COPY ${files} DESTINATION "${DEST}.new")
file(GLOB code "${DEST}.new/*.js" "${DEST}.new/*.wasm")
foreach(file ${code})
  # -n: no name or time inside, so the same file always gives the same bytes; -k keeps the file, and
  # the copy takes its modification time.
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${file}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed (${rc}) on ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE "${DEST}")
file(RENAME "${DEST}.new" "${DEST}")
