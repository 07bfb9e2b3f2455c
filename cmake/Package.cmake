# Installing the game (cmake --install) and its Debian package (cpack, or the
# build's "package" target). The layout below a prefix, where Debian keeps
# games:
#   games/sightline                             the program
#   share/games/sightline/assets/               its assets (found from games/,
#                                               see platform/system/AssetRoot.h)
#   share/applications/sightline.desktop        the desktop menu's entry
#   share/icons/hicolor/256x256/apps/sightline.png
#   share/man/man6/sightline.6.gz               the manual page
#   share/doc/sightline/copyright, changelog.gz, licenses/PACKAGE
# The package's dependencies are those of the libraries the program links,
# found by dpkg-shlibdeps, plus what it opens at run time without linking.

install(TARGETS sightline RUNTIME DESTINATION ${SIGHTLINE_INSTALL_GAMESDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${SIGHTLINE_INSTALL_ASSETSDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sightline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sightline.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
set(SIGHTLINE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/sightline)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${SIGHTLINE_DOC_DIR})

# The changelog, compressed as Debian keeps it (gzip -9n: no name, no time, the
# same bytes from every build).
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
  add_custom_target(sightline_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${SIGHTLINE_DOC_DIR})
endif()

# The manual page, written from the program's --help (so only where the
# program built can run here).
if(NOT CMAKE_CROSSCOMPILING)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/sightline.6.gz
    COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/manpage.sh $<TARGET_FILE:sightline>
            ${PROJECT_BINARY_DIR}/packaging/sightline.6.gz
    DEPENDS sightline ${PROJECT_SOURCE_DIR}/packaging/manpage.sh)
  add_custom_target(sightline_manpage ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/sightline.6.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/sightline.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The licences of the libraries the program links or compiles in: the Debian
# copyright file of the package that holds each one's library or header.
find_program(DPKG_QUERY_PROGRAM dpkg-query)
# Sets `out` to the Debian package holding `file`, or to "" when none does.
function(sightline_package_of file out)
  set(${out} "" PARENT_SCOPE)
  if(NOT DPKG_QUERY_PROGRAM OR NOT EXISTS "${file}")
    return()
  endif()
  file(REAL_PATH "${file}" real)
  execute_process(COMMAND ${DPKG_QUERY_PROGRAM} -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR owner STREQUAL "")
    message(STATUS "licence: no package holds ${real}")
    return()
  endif()
  string(REGEX REPLACE ":.*" "" package "${owner}")  # "libsdl2-2.0-0:amd64: /usr/lib/..."
  set(${out} ${package} PARENT_SCOPE)
endfunction()
get_target_property(SIGHTLINE_SDL2_LIBRARY SDL2::SDL2 IMPORTED_LOCATION_RELEASE)
if(NOT SIGHTLINE_SDL2_LIBRARY)
  get_target_property(SIGHTLINE_SDL2_LIBRARY SDL2::SDL2 IMPORTED_LOCATION_NONE)
endif()
if(NOT SIGHTLINE_SDL2_LIBRARY)
  get_target_property(SIGHTLINE_SDL2_LIBRARY SDL2::SDL2 IMPORTED_LOCATION)
endif()
find_path(SIGHTLINE_JSON_INCLUDE nlohmann/json.hpp)
find_path(SIGHTLINE_GLM_INCLUDE glm/glm.hpp)
set(SIGHTLINE_LICENSED_FILES ${BULLET_LIBRARIES} ${RECAST_LIB} ${DETOUR_LIB} ${DETOUR_CROWD_LIB}
    ${SIGHTLINE_SDL2_LIBRARY} ${EPOXY_LINK_LIBRARIES} ${SIGHTLINE_JSON_INCLUDE}/nlohmann/json.hpp
    ${SIGHTLINE_GLM_INCLUDE}/glm/glm.hpp ${STB_INCLUDE_DIR}/stb/stb_image.h)
set(SIGHTLINE_LICENSED_PACKAGES "")
foreach(f ${SIGHTLINE_LICENSED_FILES})
  sightline_package_of("${f}" package)
  if(package)
    list(APPEND SIGHTLINE_LICENSED_PACKAGES ${package})
  endif()
endforeach()
list(REMOVE_DUPLICATES SIGHTLINE_LICENSED_PACKAGES)
foreach(package ${SIGHTLINE_LICENSED_PACKAGES})
  if(EXISTS "/usr/share/doc/${package}/copyright")
    file(REAL_PATH "/usr/share/doc/${package}/copyright" copyright)
    install(FILES "${copyright}" DESTINATION ${SIGHTLINE_DOC_DIR}/licenses RENAME ${package})
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sightline)
set(CPACK_PACKAGE_VENDOR "Sightline developers")
set(CPACK_PACKAGE_CONTACT "Sightline developers <games@sightline.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: steer the hero past the guards' sight")
set(CPACK_PACKAGE_DESCRIPTION "Drag anywhere on the screen to steer the hero through a compact level; the
guards patrol and show their field of view as a cone on the floor, and the
hero aims and fires by itself, swings an axe at close range and throws
bombs. Clear every guard, walk into the exit, and the next level follows.
Coins buy new heroes and guns. Made for phones; on the desktop the mouse is
the finger.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so dpkg-shlibdeps cannot see them: libepoxy opens libEGL and
# libGL when the game starts drawing, and the interface font is read from
# the system's DejaVu files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
