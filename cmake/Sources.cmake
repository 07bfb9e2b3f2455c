# Common settings for the project's own targets.
set(SIGHTLINE_ASSET_DIR "${PROJECT_SOURCE_DIR}/assets")

function(sightline_target_defaults target)
  # -Wrestrict: GCC 12 reports false positives inside libstdc++'s string
  # concatenation at -O2 (GCC bug 105329), not in our code.
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PUBLIC SIGHTLINE_ASSET_DIR="${SIGHTLINE_ASSET_DIR}")
endfunction()
