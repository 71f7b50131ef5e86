# Warnings are errors in the project's own code; Qt's headers come in as system headers.
function(vandrell_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
