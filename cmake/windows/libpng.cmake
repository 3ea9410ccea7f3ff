# libpng and the zlib it inflates with, for the Windows build's PNG decoder, compiled from Debian's
# own source packages. libpng's default configuration header is the prebuilt one its source ships.
#
# The library stands in under the name find_package(PNG) gives it on Linux, PNG::PNG.
include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)
debian_source(zlib zlib_source)
debian_source(libpng1.6 libpng_source)

file(GLOB zlib_sources ${zlib_source}/*.c)
list(FILTER zlib_sources EXCLUDE REGEX "/example\\.c$")
add_library(zlib STATIC ${zlib_sources})
target_include_directories(zlib SYSTEM PUBLIC ${zlib_source})
target_compile_options(zlib PRIVATE -w)

set(libpng_config ${CMAKE_BINARY_DIR}/_deps/libpng_config)
configure_file(${libpng_source}/scripts/pnglibconf.h.prebuilt ${libpng_config}/pnglibconf.h COPYONLY)
file(GLOB libpng_sources ${libpng_source}/png*.c)
list(FILTER libpng_sources EXCLUDE REGEX "/pngtest\\.c$")
add_library(libpng STATIC ${libpng_sources})
target_include_directories(libpng SYSTEM PUBLIC ${libpng_source} ${libpng_config})
target_link_libraries(libpng PUBLIC zlib)
target_compile_options(libpng PRIVATE -w)
add_library(PNG::PNG INTERFACE IMPORTED)
target_link_libraries(PNG::PNG INTERFACE libpng)
