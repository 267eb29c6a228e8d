# The UI's default font cut down to the characters the player's page may show (cmake/font_text.py
# gathers them from the content and the game's sources), made again whenever either changes: the
# whole face is most of the page's content download, the glyphs it shows a few dozen.
set(INKHOLD_DEFAULT_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
find_program(INKHOLD_PYFTSUBSET pyftsubset REQUIRED)  # Debian's fonttools (scripts/setup)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Adds the command that writes the subset at `output` (and the characters beside it, .txt).
function(inkhold_subset_font output)
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/*.cpp
       ${PROJECT_SOURCE_DIR}/game/*.h)
  get_target_property(development inkhold_dev INKHOLD_DEV_ASSETS)
  set(leave_out "")
  foreach(relative IN LISTS development)
    list(APPEND leave_out --leave-out ${relative})
  endforeach()
  set(characters ${output}.txt)
  add_custom_command(OUTPUT ${output}
                     BYPRODUCTS ${characters}
                     COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/font_text.py
                             ${characters} ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/game
                             ${leave_out}
                     COMMAND ${INKHOLD_PYFTSUBSET} ${INKHOLD_DEFAULT_FONT_FILE}
                             --text-file=${characters} --no-hinting --output-file=${output}
                     DEPENDS ${content} ${sources} ${PROJECT_SOURCE_DIR}/cmake/font_text.py
                             ${INKHOLD_DEFAULT_FONT_FILE}
                     COMMENT "Subsetting the UI's font to the characters the page shows"
                     VERBATIM)
endfunction()
