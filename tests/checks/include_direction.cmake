# Includes only look down: a source of the engine or the game includes headers of its own folder
# and of folders declared below it (module_order.cmake), never of one above it; the engine
# includes nothing of the game, and neither includes the apps, tests or benchmarks. Run as
#   cmake -DSOURCE_DIR=<repo> -P include_direction.cmake
# It prints every upward include and fails when there is any, or when a folder is missing from
# the declared order.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/module_order.cmake)

# The place of `path` (relative to its part, "engine" or "game") in `order`: the index of the
# longest declared folder that holds it, in `out`; -1 for a folder that is not declared, and the
# length of the order for a file directly in the part's folder (the part's installer).
function(place_in_order path order out)
  list(LENGTH order count)
  if(NOT path MATCHES "/")
    set(${out} ${count} PARENT_SCOPE)
    return()
  endif()
  set(best -1)
  set(bestLength 0)
  set(index 0)
  foreach(module IN LISTS order)
    string(LENGTH "${module}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${module}/" AND length GREATER bestLength)
      set(best ${index})
      set(bestLength ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# The parts of the tree bottom-up (the apps, tests and benchmarks stand above both), and the
# declared order of the folders in each.
set(ranks engine game)
set(engine_order ${INKHOLD_ENGINE_MODULES})
set(game_order ${INKHOLD_GAME_SUBSYSTEMS})

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
     ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp)
list(SORT sources)

set(problems 0)
set(seen_known "")
foreach(source ${sources})
  string(REGEX MATCH "^[a-z]+" part "${source}")
  string(LENGTH "${part}/" partLength)
  string(SUBSTRING "${source}" ${partLength} -1 inPart)
  place_in_order("${inPart}" "${${part}_order}" sourcePlace)
  if(sourcePlace LESS 0)
    string(REGEX MATCH "^[a-z_]+" folder "${inPart}")
    message("${source}: the folder ${part}/${folder} is not in the declared order "
            "(tests/checks/module_order.cmake)")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  list(FIND ranks ${part} sourceRank)

  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[a-z]+/" top "${header}")
    string(REGEX REPLACE "/$" "" top "${top}")
    if(top STREQUAL "")
      continue()
    endif()
    list(FIND ranks "${top}" headerRank)
    if(headerRank LESS 0)
      if(top MATCHES "^(app|tests|bench|fuzz)$")
        message("${source} includes ${header}: ${part}/ never includes ${top}/")
        math(EXPR problems "${problems} + 1")
      endif()
      continue()
    endif()
    if(headerRank LESS sourceRank)
      continue()
    endif()
    if(headerRank GREATER sourceRank)
      message("${source} includes ${header}: ${part}/ never includes ${top}/")
      math(EXPR problems "${problems} + 1")
      continue()
    endif()
    string(LENGTH "${top}/" topLength)
    string(SUBSTRING "${header}" ${topLength} -1 headerInPart)
    place_in_order("${headerInPart}" "${${part}_order}" headerPlace)
    if(headerPlace LESS 0)
      message("${source} includes ${header}, whose folder is not in the declared order "
              "(tests/checks/module_order.cmake)")
      math(EXPR problems "${problems} + 1")
    elseif(headerPlace GREATER sourcePlace)
      list(GET ${part}_order ${sourcePlace} sourceModule)
      list(GET ${part}_order ${headerPlace} headerModule)
      message("${source} includes ${header}: ${sourceModule} is declared below "
              "${headerModule} (tests/checks/module_order.cmake), so it may not include it")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} problems with the direction of includes")
endif()
message("include direction: every include looks down the declared order")
