# inkhold_web: the game in a web page. Emits inkhold_web.js, .wasm and .data (the content and the
# default font, preloaded into the page's file system) into the page folder, next to the
# hand-written page from web/. The page is the player's: the development scenes (the Gallery and
# the Sandbox) stay out of it, their code (inkhold_dev) and their content alike.
set(INKHOLD_WEB_PAGE ${PROJECT_BINARY_DIR}/page)
add_executable(inkhold_web web_main.cpp web_hooks.cpp)
target_link_libraries(inkhold_web PRIVATE inkhold_script inkhold_bot inkhold_game inkhold_gl
                      inkhold_window inkhold_openal inkhold_engine inkhold_warnings)
set(INKHOLD_DEFAULT_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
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
  "SHELL:--preload-file ${INKHOLD_DEFAULT_FONT_FILE}@${INKHOLD_DEFAULT_FONT_FILE}")
file(GLOB_RECURSE INKHOLD_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
# The content is packed at link time, so a changed asset links again. Debian's em++ runs its JS
# optimiser with node, which finds acorn only through NODE_PATH; the link sets it itself so that a
# plain ninja in the build folder works as well as the preset.
set_target_properties(inkhold_web PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${INKHOLD_WEB_PAGE}
  LINK_DEPENDS "${INKHOLD_WEB_ASSETS}"
  RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${INKHOLD_NODE_PATH}")

# The page shell is ours (emscripten's html step is not used): copied next to the program.
file(GLOB INKHOLD_WEB_SHELL CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html
     ${PROJECT_SOURCE_DIR}/web/*.js ${PROJECT_SOURCE_DIR}/web/*.css)
set(INKHOLD_WEB_SHELL_STAMP ${CMAKE_CURRENT_BINARY_DIR}/web-shell.stamp)
add_custom_command(OUTPUT ${INKHOLD_WEB_SHELL_STAMP}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${INKHOLD_WEB_PAGE}
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${INKHOLD_WEB_SHELL} ${INKHOLD_WEB_PAGE}
                   COMMAND ${CMAKE_COMMAND} -E touch ${INKHOLD_WEB_SHELL_STAMP}
                   DEPENDS ${INKHOLD_WEB_SHELL}
                   COMMENT "Copying the page shell into ${INKHOLD_WEB_PAGE}")
add_custom_target(inkhold_web_shell DEPENDS ${INKHOLD_WEB_SHELL_STAMP})
add_dependencies(inkhold_web inkhold_web_shell)
