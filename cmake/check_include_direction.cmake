# Fails when a source under shell/ includes a header of a ring above its own, so dependencies keep
# pointing one way: support <- core <- runtime (with its command groups) <- platform seam <- os <-
# engine. Run as a test:
#   cmake -DSHELL_DIR=<repo>/shell -P check_include_direction.cmake

if(NOT IS_DIRECTORY "${SHELL_DIR}")
  message(FATAL_ERROR "SHELL_DIR (${SHELL_DIR}) is not a folder")
endif()

# Each rule: the folder (under shell/) whose sources it reads, and the include prefixes they must not use.
set(rules
  "support|context/ bridge/ image/ resources/ menu/ path/ opener/ runtime/ groups/ platform/ lib/"
  "platform|runtime/ groups/ opener/ lib/"
  "platform/os|platform/engine/")
# Only the backend folders themselves may name a backend's headers; the runtime and the program see
# the seam.
foreach(folder context bridge image resources menu path opener runtime groups src)
  list(APPEND rules "${folder}|platform/os/ platform/engine/")
endforeach()
# The core knows no command group: the groups' tables reach the page scripts from the runtime.
foreach(folder context bridge image resources menu path)
  list(APPEND rules "${folder}|runtime/ groups/")
endforeach()

set(faults "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE " " ";" forbidden "${forbidden}")
  file(GLOB_RECURSE sources "${SHELL_DIR}/${folder}/*.h" "${SHELL_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
      foreach(prefix IN LISTS forbidden)
        string(FIND "${included}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH shown "${SHELL_DIR}" "${source}")
          string(APPEND faults "  shell/${shown} includes ${included} (${folder}/ must not include ${prefix})\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that point the wrong way:\n${faults}")
endif()
message(STATUS "includes point one way")
