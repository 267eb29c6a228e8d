# inkhold_web: the game in a web page. Emits inkhold_web.js, .wasm and .data (the content and the
# default font cut down to the characters the page shows, preloaded into the page's file system)
# into the page folder, next to the hand-written page from web/, its icons and service worker. The page is the player's: the development scenes (the Gallery and
# the Sandbox) stay out of it, their code (inkhold_dev) and their content alike.
set(INKHOLD_WEB_PAGE ${PROJECT_BINARY_DIR}/page)
add_executable(inkhold_web web_main.cpp web_hooks.cpp)
target_link_libraries(inkhold_web PRIVATE inkhold_script inkhold_bot inkhold_game inkhold_gl
                      inkhold_window inkhold_openal inkhold_engine inkhold_warnings)
include(${PROJECT_SOURCE_DIR}/cmake/font_subset.cmake)
set(INKHOLD_WEB_FONT ${CMAKE_CURRENT_BINARY_DIR}/font/DejaVuSans.ttf)
inkhold_subset_font(${INKHOLD_WEB_FONT})
add_custom_target(inkhold_web_font DEPENDS ${INKHOLD_WEB_FONT})
add_dependencies(inkhold_web inkhold_web_font)
# Whole paths: the packager matches each file and folder it walks against them (as fnmatch
# patterns), and skips a folder that matches with all it holds.
get_target_property(INKHOLD_WEB_EXCLUDES inkhold_dev INKHOLD_DEV_ASSETS)
list(TRANSFORM INKHOLD_WEB_EXCLUDES PREPEND "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/")
target_link_options(inkhold_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=ccall
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  ${INKHOLD_WEB_EXCLUDES}
  "SHELL:--preload-file ${INKHOLD_WEB_FONT}@${INKHOLD_DEFAULT_FONT_FILE}")
file(GLOB_RECURSE INKHOLD_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
# The content is packed at link time, so a changed asset links again. Debian's em++ runs its JS
# optimiser with node, which finds acorn only through NODE_PATH; the link sets it itself so that a
# plain ninja in the build folder works as well as the preset.
set_target_properties(inkhold_web PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${INKHOLD_WEB_PAGE}
  LINK_DEPENDS "${INKHOLD_WEB_ASSETS};${INKHOLD_WEB_FONT}"
  RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${INKHOLD_NODE_PATH}")

# The page shell is ours (emscripten's html step is not used): copied next to the program.
file(GLOB INKHOLD_WEB_SHELL CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.css
     ${PROJECT_SOURCE_DIR}/web/*.svg ${PROJECT_SOURCE_DIR}/web/*.webmanifest)
set(INKHOLD_WEB_SHELL_STAMP ${CMAKE_CURRENT_BINARY_DIR}/web-shell.stamp)
add_custom_command(OUTPUT ${INKHOLD_WEB_SHELL_STAMP}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${INKHOLD_WEB_PAGE}
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${INKHOLD_WEB_SHELL} ${INKHOLD_WEB_PAGE}
                   COMMAND ${CMAKE_COMMAND} -E touch ${INKHOLD_WEB_SHELL_STAMP}
                   DEPENDS ${INKHOLD_WEB_SHELL}
                   COMMENT "Copying the page shell into ${INKHOLD_WEB_PAGE}")
add_custom_target(inkhold_web_shell DEPENDS ${INKHOLD_WEB_SHELL_STAMP})
add_dependencies(inkhold_web inkhold_web_shell)

# The icons phones ask for (the install prompt's 192 and the splash screen's 512, the iPhone's
# home screen 180), rendered from the drawn one.
find_program(INKHOLD_RSVG_CONVERT rsvg-convert REQUIRED)
set(INKHOLD_WEB_ICON ${PROJECT_SOURCE_DIR}/web/icon.svg)
set(INKHOLD_WEB_ICONS "")
foreach(size 180 192 512)
  set(icon ${INKHOLD_WEB_PAGE}/icon-${size}.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${INKHOLD_WEB_PAGE}
                     COMMAND ${INKHOLD_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon} ${INKHOLD_WEB_ICON}
                     DEPENDS ${INKHOLD_WEB_ICON}
                     COMMENT "Rendering the ${size} pixel icon"
                     VERBATIM)
  list(APPEND INKHOLD_WEB_ICONS ${icon})
endforeach()

# The service worker keeps every file of the page for offline visits, under a version made from
# their contents: written after the program is linked and the shell copied.
set(INKHOLD_WEB_PAGE_FILES inkhold_web.js inkhold_web.wasm inkhold_web.data icon-180.png
    icon-192.png icon-512.png)
foreach(file IN LISTS INKHOLD_WEB_SHELL)
  get_filename_component(name ${file} NAME)
  list(APPEND INKHOLD_WEB_PAGE_FILES ${name})
endforeach()
set(INKHOLD_WEB_WORKER ${INKHOLD_WEB_PAGE}/sw.js)
add_custom_command(OUTPUT ${INKHOLD_WEB_WORKER}
                   COMMAND ${CMAKE_COMMAND} -DPAGE=${INKHOLD_WEB_PAGE}
                           -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js.in -DOUTPUT=${INKHOLD_WEB_WORKER}
                           "-DFILES=${INKHOLD_WEB_PAGE_FILES}"
                           "-DSIZED=inkhold_web.data;inkhold_web.wasm"
                           -P ${PROJECT_SOURCE_DIR}/cmake/web_service_worker.cmake
                   DEPENDS inkhold_web ${INKHOLD_WEB_SHELL_STAMP} ${INKHOLD_WEB_ICONS}
                           ${PROJECT_SOURCE_DIR}/web/sw.js.in
                           ${PROJECT_SOURCE_DIR}/cmake/web_service_worker.cmake
                   COMMENT "Writing the page's service worker"
                   VERBATIM)
# The whole page: what the web build preset builds.
add_custom_target(inkhold_web_page ALL DEPENDS ${INKHOLD_WEB_WORKER})
