# Warnings and sanitizers, applied target by target.
if(VEMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The project's own code is held to a stricter set: shadowed names, a virtual function hidden by
# an overload, a polymorphic class without a virtual destructor, C casts and conversions that may
# change a value or its sign. Headers of libraries come in as system headers and are not checked.
set(VEMO_STRICT_WARNINGS
  -Wshadow -Woverloaded-virtual -Wnon-virtual-dtor -Wold-style-cast -Wconversion -Wsign-conversion)

# The common set, errors with VEMO_WERROR (the dev preset).
function(vemo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(VEMO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The common set and the stricter one: the library, the program, the example's generator, the
# benchmarks, the fuzz targets and the tests.
function(vemo_strict_warnings target)
  vemo_warnings(${target})
  target_compile_options(${target} PRIVATE ${VEMO_STRICT_WARNINGS})
endfunction()
