# One interface target carries the project's warning policy, so every target
# (library, test, demo) is held to the same bar on both compilers.
add_library(rondex_warnings INTERFACE)
target_compile_options(rondex_warnings INTERFACE -Wall -Wextra
  $<$<BOOL:${RONDEX_WARNINGS_AS_ERRORS}>:-Werror>)
