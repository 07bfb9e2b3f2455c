# Common settings for the project's own targets.
set(SIGHTLINE_ASSET_DIR "${PROJECT_SOURCE_DIR}/assets")

function(sightline_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PUBLIC SIGHTLINE_ASSET_DIR="${SIGHTLINE_ASSET_DIR}")
endfunction()
