# The header-only libraries the Windows build shares with the Linux one (nlohmann-json, Asio),
# taken from Debian's /usr/include through a folder of links to just those headers: the whole of
# /usr/include would bring glibc's headers into Windows objects.
set(host_headers ${CMAKE_BINARY_DIR}/_deps/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(entry nlohmann asio asio.hpp)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing: scripts/install-deps.sh installs it")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${host_headers}/${entry} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})

set(ASIO_INCLUDE_DIR ${host_headers})
