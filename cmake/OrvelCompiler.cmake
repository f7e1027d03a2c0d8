# Warnings and sanitizer flags shared by the library, the tests and the tools.

function(orvel_apply_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

if(ORVEL_SANITIZE)
    # Reference counts, arenas and re-entrant callbacks: memory faults must fail the tests, not hide.
    set(ORVEL_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
        -fno-omit-frame-pointer)
    add_compile_options(${ORVEL_SANITIZER_FLAGS} -O1 -g)
    add_link_options(${ORVEL_SANITIZER_FLAGS})
endif()

if(ORVEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ORVEL_FUZZ needs clang (configure with CC=clang CXX=clang++)")
    endif()
    # Coverage for the fuzzer in every object; the fuzz programs themselves link -fsanitize=fuzzer.
    set(ORVEL_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_compile_options(${ORVEL_FUZZ_FLAGS} -O1 -g)
    add_link_options(-fsanitize=address,undefined)
endif()
