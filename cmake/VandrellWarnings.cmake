# Warnings in the project's own code; Qt's headers come in as system headers. scripts/test and CI make them
# errors (VANDRELL_WERROR); a plain build only reports them, so that a newer compiler's new warnings do not
# stop a packager's build.
option(VANDRELL_WERROR "Treat warnings in the project's code as errors" OFF)

function(vandrell_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(VANDRELL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
