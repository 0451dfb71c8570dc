# cmake -DEXE= -DEXPORT_MODULE= -DWINDOW_MODULE= -DOUT= -P modules.cmake
cmake_minimum_required(VERSION 3.25)

# The libraries a file needs (its NEEDED entries), sanitizer runtimes left out.
function(needed file out)
  execute_process(COMMAND objdump -p "${file}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${file}")
  endif()
  string(REGEX MATCHALL "NEEDED +[^\n]+" lines "${dynamic}")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE "NEEDED +" "" name "${line}")
    if(NOT name MATCHES "^lib(a|ub|l|t)san")
      list(APPEND names "${name}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The program needs the C and C++ libraries alone: starting it for --version or --help loads no
# font, picture, compression, window or network library.
needed("${EXE}" program)
foreach(name ${program})
  if(NOT name MATCHES "^(libc|libm|libstdc\\+\\+|libgcc_s|libdl|ld-linux[-a-z0-9_]*)\\.so")
    message(FATAL_ERROR "the program needs ${name}; it should need only the C and C++ libraries: ${program}")
  endif()
endforeach()

# The export module brings what exporting needs, and no window toolkit or X11.
needed("${EXPORT_MODULE}" exporting)
foreach(wanted libfreetype.so.6 libfontconfig.so.1 libjpeg.so.62 libpng16.so.16 libz.so.1 libsndfile.so.1
    libmpg123.so.0 libsamplerate.so.0 libmp3lame.so.0)
  if(NOT wanted IN_LIST exporting)
    message(FATAL_ERROR "the export module does not need ${wanted}: ${exporting}")
  endif()
endforeach()
foreach(name ${exporting})
  if(name MATCHES "^lib(fltk|X)")
    message(FATAL_ERROR "the export module needs ${name}, a library of the window: ${exporting}")
  endif()
  # FFmpeg's libraries (libavfilter above all, which brings dozens more) are opened by --video and
  # --preview when they run, never by loading the module.
  if(name MATCHES "^lib(av|sw)")
    message(FATAL_ERROR "the export module needs ${name}, which only videos use: ${exporting}")
  endif()
endforeach()

# The window module brings the window toolkit.
needed("${WINDOW_MODULE}" window)
if(NOT "libfltk.so.1.3" IN_LIST window)
  message(FATAL_ERROR "the window module does not need FLTK: ${window}")
endif()

# The program alone (no modules where it looks for them: OUT/lib/vemo2swf and OUT/bin/lib/vemo2swf):
# its own modes work, the others say what is missing.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/bin")
file(COPY "${EXE}" DESTINATION "${OUT}/bin")
get_filename_component(alone "${EXE}" NAME)
set(alone "${OUT}/bin/${alone}")
execute_process(COMMAND "${alone}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^vemo2swf [0-9]")
  message(FATAL_ERROR "--version without the modules: ${rc}\n${out}${err}")
endif()
execute_process(COMMAND "${alone}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Usage:")
  message(FATAL_ERROR "--help without the modules: ${rc}\n${out}${err}")
endif()
# A mistake on the command line is found before any module is needed.
execute_process(COMMAND "${alone}" -e RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "-e needs a source and a destination")
  message(FATAL_ERROR "a wrong command line without the modules: ${rc}\n${out}${err}")
endif()
execute_process(COMMAND "${alone}" -e show.vmd show.swf WORKING_DIRECTORY "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^vemo2swf: .*missing: no '[^']*/lib/vemo2swf/export.so'")
  message(FATAL_ERROR "-e without its module: ${rc}\n${out}${err}")
endif()
# A file that is no module of this program is refused by name.
file(MAKE_DIRECTORY "${OUT}/lib/vemo2swf")
file(WRITE "${OUT}/lib/vemo2swf/export.so" "not a library")
execute_process(COMMAND "${alone}" --dump show.vmd WORKING_DIRECTORY "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "cannot load '[^']*/lib/vemo2swf/export.so'")
  message(FATAL_ERROR "a damaged module: ${rc}\n${out}${err}")
endif()
message("the program needs ${program}; the export module ${exporting}")
