# Settings of the WebAssembly build (emscripten): the header-only libraries the build takes from
# the system, and what every object and link needs.

# nlohmann/json and stb come from /usr/include, but /usr/include itself must stay off em++'s path:
# its C library headers are glibc's, not emscripten's. A folder of links to just those two.
set(INKHOLD_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${INKHOLD_WEB_HEADERS})
foreach(library nlohmann stb)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${library} ${INKHOLD_WEB_HEADERS}/${library} SYMBOLIC)
endforeach()
add_library(inkhold_web_nlohmann_json INTERFACE)
target_include_directories(inkhold_web_nlohmann_json SYSTEM INTERFACE ${INKHOLD_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS inkhold_web_nlohmann_json)
set(INKHOLD_STB_INCLUDE ${INKHOLD_WEB_HEADERS}/stb)

# Debian's em++ needs node to find its JS tools' modules (acorn) under /usr/share/nodejs.
set(INKHOLD_NODE_PATH /usr/share/nodejs CACHE PATH "Where node finds em++'s JS modules (acorn)")
if(NOT EXISTS ${INKHOLD_NODE_PATH}/acorn)
  message(FATAL_ERROR "${INKHOLD_NODE_PATH}/acorn is missing: em++ cannot link (run scripts/setup web)")
endif()

# Content errors are thrown and caught at each hook, so exceptions must be caught on the web too:
# with WebAssembly's own exceptions, not emscripten's JavaScript ones, which route every call that
# may throw through JavaScript (a tenth more program, gzipped, and slower calls). Browsers have
# them since Chrome 95, Firefox 100 and Safari 15.2; web/index.html checks for them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Emscripten's libc++ keeps the coroutine library under std::experimental; web-compat/coroutine
# gives it the standard names, and clang's notice that those are going away is not ours to fix.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-compat)
# clang also warns of private fields no code reads, which g++ does not; the native build's warnings
# are the ones the code is held to. (After the warnings' own -Wall, so that they stay off.)
target_compile_options(inkhold_warnings INTERFACE -Wno-deprecated-experimental-coroutine
                       -Wno-unused-private-field)
