# Warnings and sanitizer flags shared by the library, the tests and the tools.

function(orvel_apply_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

if(ORVEL_SANITIZE)
    # Reference counts, arenas and re-entrant callbacks: memory faults must fail the tests, not hide.
    set(ORVEL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${ORVEL_SANITIZER_FLAGS} -O1 -g)
    add_link_options(${ORVEL_SANITIZER_FLAGS})
endif()
