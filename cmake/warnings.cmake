# Every target of the project gets the same warning set; CI turns it into errors.
add_library(orvanta_warnings INTERFACE)
target_compile_options(orvanta_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                       -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
                       -Wconversion -Wsign-conversion -Wno-sign-conversion)
if(ORVANTA_WARNINGS_AS_ERRORS)
  target_compile_options(orvanta_warnings INTERFACE -Werror)
endif()
