# Common settings for the project's own targets.
set(SIGHTLINE_ASSET_DIR "${PROJECT_SOURCE_DIR}/assets")

function(sightline_warnings target)
  # -Wrestrict: GCC 12 reports false positives inside libstdc++'s string
  # concatenation at -O2 (GCC bug 105329), not in our code. -Wshadow: a
  # parameter or local named like a member silently reads the wrong one.
  # -Wconversion (GCC's, which leaves signedness alone): a value that a
  # narrower type cannot hold is converted in the open.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow $<$<CXX_COMPILER_ID:GNU>:-Wconversion>
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(SIGHTLINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The source tree's assets/, for the programs that never leave the build
# machine (tests, benchmarks, content tools). The game itself finds its
# assets beside it and holds no path of the machine it was built on.
function(sightline_source_assets target)
  target_compile_definitions(${target} PRIVATE SIGHTLINE_ASSET_DIR="${SIGHTLINE_ASSET_DIR}")
endfunction()

# The engine layer compiles against an include root that holds nothing but
# platform/, so an include of a game header fails to build instead of
# slipping in; the check below proves the root is blind to the game folders.
set(SIGHTLINE_PLATFORM_INCLUDE_ROOT "${PROJECT_BINARY_DIR}/platform-include")
file(MAKE_DIRECTORY "${SIGHTLINE_PLATFORM_INCLUDE_ROOT}")
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/platform" "${SIGHTLINE_PLATFORM_INCLUDE_ROOT}/platform" SYMBOLIC)

function(sightline_platform_defaults target)
  sightline_warnings(${target})
  target_include_directories(${target} PRIVATE ${SIGHTLINE_PLATFORM_INCLUDE_ROOT})
  target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
endfunction()

function(sightline_check_platform_root)
  set(dir "${PROJECT_BINARY_DIR}/platform-include-check")
  file(WRITE "${dir}/sees_game.cpp" "#include \"flow/menu.h\"\nint main() { return 0; }\n")
  file(WRITE "${dir}/sees_platform.cpp" "#include \"platform/core/Time.h\"\nint main() { return 0; }\n")
  try_compile(sees_platform "${dir}/build-platform" SOURCES "${dir}/sees_platform.cpp"
              CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${SIGHTLINE_PLATFORM_INCLUDE_ROOT}" CXX_STANDARD 20)
  try_compile(sees_game "${dir}/build-game" SOURCES "${dir}/sees_game.cpp"
              CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${SIGHTLINE_PLATFORM_INCLUDE_ROOT}" CXX_STANDARD 20)
  if(NOT sees_platform)
    message(FATAL_ERROR "the platform include root does not reach platform/ headers")
  endif()
  if(sees_game)
    message(FATAL_ERROR "the platform include root reaches a game header (flow/menu.h)")
  endif()
  # A path that climbs out ("platform/../flow/menu.h", "../../flow/menu.h") would
  # pass the include root through the link or the including file's folder.
  file(GLOB_RECURSE platform_files "${PROJECT_SOURCE_DIR}/platform/*.h" "${PROJECT_SOURCE_DIR}/platform/*.cpp")
  foreach(f ${platform_files})
    file(STRINGS "${f}" climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
    if(climbing)
      message(FATAL_ERROR "${f}: an include climbs out of platform/: ${climbing}")
    endif()
  endforeach()
  message(STATUS "platform include root: game headers are out of reach")
endfunction()
sightline_check_platform_root()

function(sightline_target_defaults target)
  sightline_warnings(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
