# Device code stays in its place: GL calls and GL headers only under engine/render/gl, GLFW only
# under engine/window, OpenAL only under engine/audio/openal. Run as
#   cmake -DSOURCE_DIR=<repo> -P device_calls.cmake
# It prints every offending line and fails when there is any.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp ${SOURCE_DIR}/game/*.h
     ${SOURCE_DIR}/game/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp
     ${SOURCE_DIR}/bench/*.cpp)

# Each module: its folder, the calls that belong there, the headers that belong there.
set(homes "engine/render/gl/" "engine/window/" "engine/audio/openal/")
set(calls "[^A-Za-z_.>:]gl[A-Z][A-Za-z0-9]*[ ]*[(]" "glfw[A-Z][A-Za-z]*[ ]*[(]"
    "[^A-Za-z_.>:]alc?[A-Z][A-Za-z]*[ ]*[(]")
set(headers "#include[ ]*<(GLES[0-9]*|GL|EGL)/" "#include[ ]*<GLFW/" "#include[ ]*<AL/")

set(problems 0)
foreach(source ${sources})
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    foreach(index RANGE 2)
      list(GET homes ${index} home)
      list(GET calls ${index} callPattern)
      list(GET headers ${index} includePattern)
      string(FIND "${source}" "${home}" atHome)
      if(NOT atHome EQUAL 0)
        if(" ${line}" MATCHES "${callPattern}" OR "${line}" MATCHES "${includePattern}")
          message("${source}:${number}: belongs under ${home}: ${line}")
          math(EXPR problems "${problems} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems GREATER 0)
  message(FATAL_ERROR "${problems} device calls outside their module")
endif()
message("device calls: every GL, GLFW and OpenAL call is in its module")
