# The browser build's program and page (included from app/ when EMSCRIPTEN).
# `sightline` links to sightline.js + sightline.wasm; `sightline_site`
# gathers the page (web/), the program and the packed data into site/.
set(WEB_SITE "${PROJECT_BINARY_DIR}/site")
set(WEB_FONTS "/usr/share/fonts/truetype/dejavu")

# emscripten's library functions that SDL's audio code calls from JavaScript
# but does not ask for itself (a '$' does not pass through CMake unharmed).
set(WEB_LIBRARY_FUNCS "${PROJECT_BINARY_DIR}/web-library-funcs.json")
file(WRITE "${WEB_LIBRARY_FUNCS}" "[\"\$autoResumeAudioContext\", \"\$dynCall\"]\n")

target_link_options(sightline PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_LIBRARY_FUNCS}")
set_target_properties(sightline PROPERTIES SUFFIX ".js")

# The game's data: the assets at /assets (music and sounds as Ogg Vorbis, JSON
# without spaces: tools/web/pack_data.py) and the interface fonts, cut down to
# the characters the game can show (tools/web/pack_fonts.py), at /fonts.
set(WEB_DATA "${PROJECT_BINARY_DIR}/data")
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
file(GLOB WEB_TEXT_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/localisation/*.cpp")
add_custom_command(
  OUTPUT "${WEB_DATA}/sightline.data" "${WEB_DATA}/sightline-data.js"
  COMMAND python3 "${PROJECT_SOURCE_DIR}/tools/web/pack_fonts.py" "${PROJECT_SOURCE_DIR}" fonts
          "${WEB_FONTS}/DejaVuSans.ttf" "${WEB_FONTS}/DejaVuSans-Bold.ttf"
  COMMAND python3 "${PROJECT_SOURCE_DIR}/tools/web/pack_data.py" "${PROJECT_SOURCE_DIR}/assets" assets
  COMMAND python3 "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" sightline.data
          "--preload" "assets@/assets" "fonts@/fonts"
          "--js-output=sightline-data.js" --no-node
  WORKING_DIRECTORY "${WEB_DATA}"
  DEPENDS ${WEB_ASSET_FILES} "${PROJECT_SOURCE_DIR}/tools/web/pack_data.py"
          "${PROJECT_SOURCE_DIR}/tools/web/pack_fonts.py" ${WEB_TEXT_FILES}
  COMMENT "packing the game's data")

file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*")
add_custom_target(sightline_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/web" "${WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE_DIR:sightline>/sightline.js"
          "$<TARGET_FILE_DIR:sightline>/sightline.wasm" "${WEB_DATA}/sightline.data" "${WEB_DATA}/sightline-data.js"
          "${WEB_SITE}/"
  COMMAND python3 "${PROJECT_SOURCE_DIR}/tools/web/stamp.py" "${WEB_SITE}" "${PROJECT_SOURCE_DIR}/web/sw.js"
  DEPENDS sightline "${WEB_DATA}/sightline.data" ${WEB_PAGE_FILES}
  COMMENT "gathering the page in ${WEB_SITE}")
