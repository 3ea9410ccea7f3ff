# simdjson for the Windows build, compiled from Debian's own source package: its single-file form
# (singleheader/) is the whole library. It stands in under the Linux package's target name.
include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)
debian_source(simdjson simdjson_source)

add_library(simdjson_static STATIC ${simdjson_source}/singleheader/simdjson.cpp)
target_include_directories(simdjson_static SYSTEM PUBLIC ${simdjson_source}/singleheader)
add_library(simdjson::simdjson ALIAS simdjson_static)
