# The layers of src/ as libraries, each of which sees only its own headers and those of the layers it
# links. A layer's include root is a folder of links made here in the build tree: one link per
# source folder of the layer (build/layers/model/model -> src/model). Code includes "model/Actor.h";
# the header is found only when the model layer is this layer or one it links (directly or
# through another layer), so an upward include fails to compile instead of quietly working.
#
#   vemo_layer(NAME name FOLDERS folder... [LINKS layer-or-library...])
#
# FOLDERS are relative to src/; the .cpp files directly in each folder are the layer's sources.
# A folder inside another listed folder (model/design inside model) is covered by the outer link.
# LINKS: the layers below (by name) and the outside libraries the layer uses.

set(VEMO_LAYER_ROOT ${PROJECT_BINARY_DIR}/layers)

function(vemo_layer)
  cmake_parse_arguments(LAYER "" "NAME" "FOLDERS;LINKS" ${ARGN})
  set(root ${VEMO_LAYER_ROOT}/${LAYER_NAME})
  set(sources "")
  foreach(folder ${LAYER_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
    # Linked only when no outer folder of the same layer is listed.
    set(covered FALSE)
    foreach(outer ${LAYER_FOLDERS})
      string(FIND "${folder}" "${outer}/" at)
      if(at EQUAL 0)
        set(covered TRUE)
      endif()
    endforeach()
    if(NOT covered)
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/app/main.cpp)

  set(target vemo_${LAYER_NAME})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  set(links "")
  foreach(link ${LAYER_LINKS})
    if(TARGET vemo_${link})
      list(APPEND links vemo_${link})
    else()
      list(APPEND links ${link})
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${links})
  vemo_strict_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY VEMO_LAYERS ${target})
endfunction()
