# The browser build (emcmake; tools/web/build.sh drives it). Stands in for the
# find_package calls of the desktop build: the libraries were compiled with
# emscripten into SIGHTLINE_WEB_DEPS, the header-only ones are seen through its
# include folder, and OpenGL is WebGL 2 through emscripten's GLES 3 headers.
if(NOT SIGHTLINE_WEB_DEPS)
  message(FATAL_ERROR "the browser build needs SIGHTLINE_WEB_DEPS (run tools/web/build.sh)")
endif()
set(WEB_INCLUDE "${SIGHTLINE_WEB_DEPS}/include")
set(WEB_LIB "${SIGHTLINE_WEB_DEPS}/lib")

function(sightline_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARGN)
    set_target_properties(${name} PROPERTIES ${ARGN})
  endif()
endfunction()
sightline_web_interface(nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}")
sightline_web_interface(glm::glm INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}")
sightline_web_interface(Threads::Threads)
sightline_web_interface(SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}/SDL2"
                        INTERFACE_LINK_LIBRARIES "${WEB_LIB}/libSDL2.a")
# The renderer's GL calls, declared by emscripten's GLES 3 headers.
sightline_web_interface(PkgConfig::EPOXY INTERFACE_INCLUDE_DIRECTORIES
                        "${PROJECT_SOURCE_DIR}/platform/render/gl/web")
set(BULLET_INCLUDE_DIRS "${WEB_INCLUDE}/bullet")
set(BULLET_LIBRARIES "${WEB_LIB}/libBulletDynamics.a" "${WEB_LIB}/libBulletCollision.a"
    "${WEB_LIB}/libLinearMath.a")
set(RECAST_LIB "${WEB_LIB}/libRecast.a")
set(DETOUR_LIB "${WEB_LIB}/libDetour.a")
set(DETOUR_CROWD_LIB "${WEB_LIB}/libDetourCrowd.a")
set(RECAST_INCLUDE_DIR "${WEB_INCLUDE}")
set(STB_INCLUDE_DIR "${WEB_INCLUDE}")
# The coroutine library of libc++ 13 is still std::experimental's (see Routine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# Optimised for size: the program crosses the network on every first visit.
# -Os against -O3: 2.77 MB (0.85 MB gzipped) against 3.40 MB (1.02 MB); the
# game's own frame work stays well inside its 25 ms either way (F3).
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
