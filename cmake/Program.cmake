# The program: `vemo2swf` holds the command line (reading it, --help, --version) and needs nothing
# but the C and C++ libraries, so that it starts as fast as a trivial program; each mode runs in a
# module loaded when the mode is asked for (src/app/launch/Modules.h):
#   lib/vemo2swf/export.so   -e, --dump, --batch, --merge-reports, --serve, --play, --render,
#                            --poster, --thumbnail, --video, --preview (the renderer's rasteriser is
#                            a static library; --video and --preview open FFmpeg's libraries
#                            themselves when they run)
#   lib/vemo2swf/window.so   the window (FLTK, X11), and everything export.so does
# A mode's file goes in a module's source list here, and its forwarder in
# src/app/launch/ProgramModes.cpp; a mode that brings a shared library no other mode loads gets a
# module of its own, or opens it itself as --video does.

set(VEMO_MODULE_SUBDIR lib/vemo2swf)
set(app ${PROJECT_SOURCE_DIR}/src/app)
# The command-line tables and the entry, compiled into the program and into every module.
set(VEMO_COMMAND_LINE_SOURCES ${app}/CommandLine.cpp ${app}/Commands.cpp ${app}/Entry.cpp)

add_executable(vemo2swf ${app}/main.cpp ${VEMO_COMMAND_LINE_SOURCES} ${app}/launch/ProgramModes.cpp
                        ${app}/launch/Modules.cpp)
target_include_directories(vemo2swf PRIVATE ${VEMO_LAYER_ROOT}/app)
target_compile_definitions(vemo2swf PRIVATE VEMO_VERSION="${PROJECT_VERSION}")
# Only what the objects it holds refer to is linked: the platform layer's console and file helpers,
# not its fonts (and so not FreeType or fontconfig).
target_link_libraries(vemo2swf PRIVATE vemo_platform ${CMAKE_DL_LIBS})
target_link_options(vemo2swf PRIVATE LINKER:--as-needed)
vemo_strict_warnings(vemo2swf)

# A module: the entry point alone is visible; the layers inside keep their symbols to themselves.
function(vemo_module name)
  cmake_parse_arguments(MODULE "" "" "SOURCES;LINKS" ${ARGN})
  set(target vemo2swf_${name})
  add_library(${target} MODULE ${app}/launch/ModuleEntry.cpp ${MODULE_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name} PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${VEMO_MODULE_SUBDIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE ${VEMO_LAYER_ROOT}/app)
  target_compile_definitions(${target} PRIVATE VEMO_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${target} PRIVATE ${MODULE_LINKS})
  target_link_options(${target} PRIVATE LINKER:--exclude-libs,ALL LINKER:--as-needed)
  vemo_strict_warnings(${target})
  add_dependencies(vemo2swf ${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${VEMO_MODULE_SUBDIR})
endfunction()

vemo_module(export
  SOURCES ${VEMO_COMMAND_LINE_SOURCES} ${app}/ExportMode.cpp ${app}/BatchMode.cpp ${app}/WebModes.cpp
          ${app}/RenderMode.cpp ${app}/launch/WindowElsewhere.cpp ${app}/launch/Modules.cpp
  LINKS vemo_app_export vemo_app_web vemo_app_batch vemo_app_render ${CMAKE_DL_LIBS})
# The app layer whole: every mode, the window's among them.
vemo_module(window LINKS vemo_app)

if(VEMO_BUNDLE_PLAYER)
  add_dependencies(vemo2swf vemo_player)
endif()
