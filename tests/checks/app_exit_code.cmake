# The inkhold program's exit code on content that logs errors while it plays: 2 in every mode, as
# the usage text promises. Run as
#   cmake -DINKHOLD=<program> -DASSETS=<shipped content> -DWORK=<scratch folder> -DCASE=<case>
#         [-DWRAP=<command the program runs under, such as xvfb-run -a>] -P app_exit_code.cmake
# Cases:
#   autoplay  the bot plays level 1, whose unit-data row has no knight attack (headless)
#   frames    a number of frames on the main screen, whose showcase names no group that exists
#             (headless)
#   window    the same in a window (needs a display)
set(content ${WORK}/content)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${content})

# Replaces every `from` in `relative` under the copied content; fails when there is none.
function(break_content relative from to)
  file(READ ${content}/${relative} text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${relative} holds no \"${from}\" to break")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  file(WRITE ${content}/${relative} "${text}")
endfunction()

set(common --assets ${content} --data-dir ${WORK}/data)
if(CASE STREQUAL "autoplay")
  break_content(Resources/Configs/UnitData.json "\"KnightAttack\": 10, " "")
  set(run --headless --autoplay 1 ${common})
elseif(CASE STREQUAL "frames")
  break_content(Scenes/Main.json "\"Showcase/Group" "\"Showcase/Nowhere")
  set(run --headless --frames 30 ${common})
elseif(CASE STREQUAL "window")
  break_content(Scenes/Main.json "\"Showcase/Group" "\"Showcase/Nowhere")
  set(run --frames 30 ${common})
else()
  message(FATAL_ERROR "no case \"${CASE}\"")
endif()

separate_arguments(wrap UNIX_COMMAND "${WRAP}")
execute_process(COMMAND ${wrap} ${INKHOLD} ${run} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT code STREQUAL "2")
  message(FATAL_ERROR "${CASE}: exit code ${code}, not 2\n${out}\n${err}")
endif()
if(NOT out MATCHES "errors logged: [1-9]")
  message(FATAL_ERROR "${CASE}: no count of the errors logged\n${out}")
endif()
message("${CASE}: exit code 2 after the errors logged")
