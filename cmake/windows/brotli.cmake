# Brotli for the Windows build (the decoder for the program, the encoder for the tests that make
# streams of their own), compiled from Debian's own source package. Only the release's source is
# served, not its security update's, and that release lacks the update's fix for invalid streams:
# acceptable because the program decodes nothing but the streams its own build made.
#
# The library stands in under the name the Linux build's pkg-config gives it, PkgConfig::BROTLI.
include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)
debian_source(brotli brotli_source)

file(GLOB brotli_sources ${brotli_source}/c/dec/*.c ${brotli_source}/c/enc/*.c
     ${brotli_source}/c/common/*.c)
add_library(brotli STATIC ${brotli_sources})
target_include_directories(brotli SYSTEM PUBLIC ${brotli_source}/c/include)
add_library(PkgConfig::BROTLI INTERFACE IMPORTED)
target_link_libraries(PkgConfig::BROTLI INTERFACE brotli)
