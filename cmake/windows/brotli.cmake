# Brotli for the Windows build (the decoder for the program, the encoder for the tests that make
# streams of their own), compiled from Debian's own source package (fetched at
# configure time with `apt-get source`, which needs a deb-src entry; scripts/install-deps.sh adds
# one). Only the release's source is served, not its security update's, and that release lacks the
# update's fix for invalid streams: acceptable because the program decodes nothing but the streams
# its own build made.
#
# The library stands in under the name the Linux build's pkg-config gives it, PkgConfig::BROTLI.
set(brotli_root ${CMAKE_BINARY_DIR}/_deps/brotli)
file(GLOB brotli_source LIST_DIRECTORIES true ${brotli_root}/brotli-*)
if(NOT brotli_source)
  file(MAKE_DIRECTORY ${brotli_root})
  file(STRINGS /etc/os-release codename REGEX "^VERSION_CODENAME=")
  string(REPLACE "VERSION_CODENAME=" "" codename "${codename}")
  message(STATUS "Fetching Debian's brotli source (${codename})")
  # The suite is named so apt takes the release's source and not a newer one it cannot serve.
  execute_process(COMMAND apt-get source -qq brotli/${codename}
                  WORKING_DIRECTORY ${brotli_root}
                  RESULT_VARIABLE fetched OUTPUT_VARIABLE fetch_output ERROR_VARIABLE fetch_output)
  file(GLOB brotli_source LIST_DIRECTORIES true ${brotli_root}/brotli-*)
  if(NOT fetched EQUAL 0 OR NOT brotli_source)
    message(FATAL_ERROR "apt-get source brotli/${codename} failed (is there a deb-src entry? "
                        "scripts/install-deps.sh adds one):\n${fetch_output}")
  endif()
endif()
list(GET brotli_source 0 brotli_source)

file(GLOB brotli_sources ${brotli_source}/c/dec/*.c ${brotli_source}/c/enc/*.c
     ${brotli_source}/c/common/*.c)
add_library(brotli STATIC ${brotli_sources})
target_include_directories(brotli SYSTEM PUBLIC ${brotli_source}/c/include)
add_library(PkgConfig::BROTLI INTERFACE IMPORTED)
target_link_libraries(PkgConfig::BROTLI INTERFACE brotli)
