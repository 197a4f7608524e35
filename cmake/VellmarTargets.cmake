# Compile settings shared by every Vellmar target.
#
# The numerical results must not depend on the optimiser: no fast-math, no fused
# multiply-add contraction, and floating-point operations that can raise an exception
# flag stay in the program (-ftrapping-math is the compiler's default; it is spelled out
# so that nobody turns it off by accident).
set(VELLMAR_FP_FLAGS -fno-fast-math -ffp-contract=off -ftrapping-math -fno-finite-math-only)

function(vellmar_target_settings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra ${VELLMAR_FP_FLAGS})
    if(VELLMAR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(VELLMAR_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                                                 -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# A static library of the core, one per layer.
function(vellmar_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    vellmar_target_settings(${name})
    if(VELLMAR_SANITIZE)
        target_compile_options(${name} PUBLIC -fsanitize=address,undefined)
        target_link_options(${name} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()
