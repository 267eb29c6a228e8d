# Writes what the page knows of its own build: files.js, the sizes of the big downloads (a
# compressed answer does not tell them, and the loading figure needs them), and the service worker
# (sw.js) from its template, with the files it keeps for offline visits and a version made from
# their contents, so that any change to the page makes a new service worker that the browser
# installs on the next visit.
#   cmake -DPAGE=<page folder> -DTEMPLATE=<sw.js.in> -DOUTPUT=<sw.js> -DFILES=<names;...>
#         -DSIZED=<names;...> -P this
foreach(setting PAGE TEMPLATE OUTPUT FILES SIZED)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "web_service_worker.cmake needs -D${setting}=...")
  endif()
endforeach()

set(sizes "")
foreach(name IN LISTS SIZED)
  file(SIZE ${PAGE}/${name} size)
  list(APPEND sizes "\"${name}\": ${size}")
endforeach()
list(JOIN sizes ", " sizes)
file(CONFIGURE OUTPUT ${PAGE}/files.js
     CONTENT "// Written by the build: the sizes of the page's big files, in bytes.\nwindow.inkholdFileSizes = {${sizes}};\n"
     @ONLY)
list(APPEND FILES files.js)

set(digests "")
set(quoted "\"./\"")
foreach(name IN LISTS FILES)
  if(NOT EXISTS ${PAGE}/${name})
    message(FATAL_ERROR "${PAGE}/${name} is missing: the service worker would keep an incomplete page")
  endif()
  file(SHA256 ${PAGE}/${name} digest)
  string(APPEND digests "${name}:${digest}\n")
  string(APPEND quoted ", \"${name}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 INKHOLD_PAGE_VERSION)
set(INKHOLD_PAGE_FILES ${quoted})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
