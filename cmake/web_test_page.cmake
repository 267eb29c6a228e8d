# Writes the test page's index.html: the player's page with the browser tests' hooks (hooks.js)
# loaded before its shell script, which the hooks need to come before (they see every sound
# context the game makes).
#   cmake -DINDEX=<web/index.html> -DOUTPUT=<test page>/index.html -P this
foreach(setting INDEX OUTPUT)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "web_test_page.cmake needs -D${setting}=...")
  endif()
endforeach()
file(READ ${INDEX} page)
set(shell "<script src=\"shell.js\"></script>")
string(FIND "${page}" "${shell}" at)
if(at LESS 0)
  message(FATAL_ERROR "${INDEX} has no ${shell}: the test page's hooks would not load")
endif()
string(REPLACE "${shell}" "<script src=\"hooks.js\"></script>\n  ${shell}" page "${page}")
file(WRITE ${OUTPUT}.new "${page}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
