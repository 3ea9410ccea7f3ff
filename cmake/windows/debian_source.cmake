# Debian's own source of a library that Debian packages only for Linux, fetched once into the build
# tree with `apt-get source` (which needs a deb-src entry; scripts/install-deps.sh adds one).

# The folder that `apt-get source` unpacked in root (<package>-<version>), empty when none is.
function(unpacked_source root out_var)
  file(GLOB entries LIST_DIRECTORIES true ${root}/*-[0-9]*)
  set(folders "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${entry})
      list(APPEND folders ${entry})
    endif()
  endforeach()
  set(${out_var} ${folders} PARENT_SCOPE)
endfunction()

# debian_source(<package> <out_var>) sets <out_var> to the unpacked source folder. The suite is
# named so apt takes the release's source and not a newer one it cannot serve.
function(debian_source package out_var)
  set(root ${CMAKE_BINARY_DIR}/_deps/${package})
  unpacked_source(${root} source)
  if(NOT source)
    file(MAKE_DIRECTORY ${root})
    file(STRINGS /etc/os-release codename REGEX "^VERSION_CODENAME=")
    string(REPLACE "VERSION_CODENAME=" "" codename "${codename}")
    message(STATUS "Fetching Debian's ${package} source (${codename})")
    execute_process(COMMAND apt-get source -qq ${package}/${codename}
                    WORKING_DIRECTORY ${root}
                    RESULT_VARIABLE fetched OUTPUT_VARIABLE fetch_output ERROR_VARIABLE fetch_output)
    unpacked_source(${root} source)
    if(NOT fetched EQUAL 0 OR NOT source)
      message(FATAL_ERROR "apt-get source ${package}/${codename} failed (is there a deb-src "
                          "entry? scripts/install-deps.sh adds one):\n${fetch_output}")
    endif()
  endif()
  list(GET source 0 source)
  set(${out_var} ${source} PARENT_SCOPE)
endfunction()
