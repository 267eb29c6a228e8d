# The game in web pages, two of them built from the same objects: the player's page (inkhold_web
# into build/web/page) and the test page (into build/web/test-page), which is the same page with
# the browser tests' hooks linked into its program and their script (web/test/hooks.js) loaded by
# its index.html. Only the link and the page's shell differ. Each page holds inkhold_web.js, .wasm
# and .data (the content and the default font cut down to the characters the page shows, preloaded
# into the page's file system), the hand-written page from web/, its icons and service worker. The
# development scenes (the Gallery and the Sandbox) stay out of both, their code (inkhold_dev) and
# their content alike.
set(INKHOLD_WEB_PAGE ${PROJECT_BINARY_DIR}/page)
set(INKHOLD_WEB_TEST_PAGE ${PROJECT_BINARY_DIR}/test-page)
add_library(inkhold_web_main OBJECT web_main.cpp web_page.cpp)
target_link_libraries(inkhold_web_main PUBLIC inkhold_game inkhold_gl inkhold_window inkhold_openal
                      inkhold_engine inkhold_warnings)
include(${PROJECT_SOURCE_DIR}/cmake/font_subset.cmake)
set(INKHOLD_WEB_FONT ${CMAKE_CURRENT_BINARY_DIR}/font/DejaVuSans.ttf)
inkhold_subset_font(${INKHOLD_WEB_FONT})
add_custom_target(inkhold_web_font DEPENDS ${INKHOLD_WEB_FONT})
# Whole paths: the packager matches each file and folder it walks against them (as fnmatch
# patterns), and skips a folder that matches with all it holds.
get_target_property(INKHOLD_WEB_EXCLUDES inkhold_dev INKHOLD_DEV_ASSETS)
list(TRANSFORM INKHOLD_WEB_EXCLUDES PREPEND "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/")
file(GLOB_RECURSE INKHOLD_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)

# One page's program, named inkhold_web.* in its folder, with the hooks of `hooks_source`.
function(inkhold_web_program target folder hooks_source)
  add_executable(${target} ${hooks_source})
  target_link_libraries(${target} PRIVATE inkhold_web_main ${ARGN})
  add_dependencies(${target} inkhold_web_font)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=ccall
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    ${INKHOLD_WEB_EXCLUDES}
    "SHELL:--preload-file ${INKHOLD_WEB_FONT}@${INKHOLD_DEFAULT_FONT_FILE}")
  # The content is packed at link time, so a changed asset links again. Debian's em++ runs its JS
  # optimiser with node, which finds acorn only through NODE_PATH; the link sets it itself so that
  # a plain ninja in the build folder works as well as the preset.
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME inkhold_web
    RUNTIME_OUTPUT_DIRECTORY ${folder}
    LINK_DEPENDS "${INKHOLD_WEB_ASSETS};${INKHOLD_WEB_FONT}"
    RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${INKHOLD_NODE_PATH}")
endfunction()
inkhold_web_program(inkhold_web ${INKHOLD_WEB_PAGE} web_hooks_none.cpp)
inkhold_web_program(inkhold_web_test ${INKHOLD_WEB_TEST_PAGE} web_hooks.cpp inkhold_script
                    inkhold_bot)

# The page shell is ours (emscripten's html step is not used): copied next to the program. The
# test page's index.html is the player's with the hooks' script added.
file(GLOB INKHOLD_WEB_SHELL CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.css
     ${PROJECT_SOURCE_DIR}/web/*.svg ${PROJECT_SOURCE_DIR}/web/*.webmanifest)
set(INKHOLD_WEB_HOOKS_SCRIPT ${PROJECT_SOURCE_DIR}/web/test/hooks.js)
set(INKHOLD_WEB_SHELL_STAMP ${CMAKE_CURRENT_BINARY_DIR}/web-shell.stamp)
add_custom_command(OUTPUT ${INKHOLD_WEB_SHELL_STAMP}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${INKHOLD_WEB_PAGE}
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${INKHOLD_WEB_SHELL} ${INKHOLD_WEB_PAGE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${INKHOLD_WEB_TEST_PAGE}
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${INKHOLD_WEB_SHELL}
                           ${INKHOLD_WEB_HOOKS_SCRIPT} ${INKHOLD_WEB_TEST_PAGE}
                   COMMAND ${CMAKE_COMMAND} -DINDEX=${PROJECT_SOURCE_DIR}/web/index.html
                           -DOUTPUT=${INKHOLD_WEB_TEST_PAGE}/index.html
                           -P ${PROJECT_SOURCE_DIR}/cmake/web_test_page.cmake
                   COMMAND ${CMAKE_COMMAND} -E touch ${INKHOLD_WEB_SHELL_STAMP}
                   DEPENDS ${INKHOLD_WEB_SHELL} ${INKHOLD_WEB_HOOKS_SCRIPT}
                           ${PROJECT_SOURCE_DIR}/cmake/web_test_page.cmake
                   COMMENT "Copying the page shell into both pages")
add_custom_target(inkhold_web_shell DEPENDS ${INKHOLD_WEB_SHELL_STAMP})

# The icons phones ask for (the install prompt's 192 and the splash screen's 512, the iPhone's
# home screen 180), rendered from the drawn one.
find_program(INKHOLD_RSVG_CONVERT rsvg-convert REQUIRED)
set(INKHOLD_WEB_ICON ${PROJECT_SOURCE_DIR}/web/icon.svg)

# The service worker keeps every file of a page for offline visits, under a version made from
# their contents: written after the program is linked and the shell copied.
set(INKHOLD_WEB_PAGE_FILES inkhold_web.js inkhold_web.wasm inkhold_web.data icon-180.png
    icon-192.png icon-512.png)
foreach(file IN LISTS INKHOLD_WEB_SHELL)
  get_filename_component(name ${file} NAME)
  list(APPEND INKHOLD_WEB_PAGE_FILES ${name})
endforeach()
function(inkhold_web_page target program folder)
  set(files ${INKHOLD_WEB_PAGE_FILES} ${ARGN})
  set(icons "")
  foreach(size 180 192 512)
    set(icon ${folder}/icon-${size}.png)
    add_custom_command(OUTPUT ${icon}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                       COMMAND ${INKHOLD_RSVG_CONVERT} -w ${size} -h ${size} -o ${icon}
                               ${INKHOLD_WEB_ICON}
                       DEPENDS ${INKHOLD_WEB_ICON}
                       COMMENT "Rendering the ${size} pixel icon into ${folder}"
                       VERBATIM)
    list(APPEND icons ${icon})
  endforeach()
  set(worker ${folder}/sw.js)
  add_custom_command(OUTPUT ${worker}
                     COMMAND ${CMAKE_COMMAND} -DPAGE=${folder}
                             -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js.in -DOUTPUT=${worker}
                             "-DFILES=${files}"
                             "-DSIZED=inkhold_web.data;inkhold_web.wasm"
                             -P ${PROJECT_SOURCE_DIR}/cmake/web_service_worker.cmake
                     DEPENDS ${program} ${INKHOLD_WEB_SHELL_STAMP} ${icons}
                             ${PROJECT_SOURCE_DIR}/web/sw.js.in
                             ${PROJECT_SOURCE_DIR}/cmake/web_service_worker.cmake
                     COMMENT "Writing the service worker of ${folder}"
                     VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${worker})
  add_dependencies(${target} inkhold_web_shell)
endfunction()
# The whole pages: what the web build preset builds. The test page's extra files follow its folder.
inkhold_web_page(inkhold_web_page inkhold_web ${INKHOLD_WEB_PAGE})
inkhold_web_page(inkhold_web_test_page inkhold_web_test ${INKHOLD_WEB_TEST_PAGE} hooks.js)
