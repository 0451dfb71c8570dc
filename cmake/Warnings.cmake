# Warnings and sanitizers, applied target by target.
if(VEMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(vemo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(VEMO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
