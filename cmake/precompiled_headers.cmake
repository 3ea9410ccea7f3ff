# The heavy headers (nlohmann/json, GoogleTest, cpp-httplib) are compiled once per target instead of
# once per file in the targets where most files include them. Loading a precompiled header costs a
# fraction of a second too, so the targets whose files mostly do without a header do not get it.
function(orvanta_precompile_headers target)
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(header IN LISTS ARGN)
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<${header}>>")
  endforeach()
endfunction()

foreach(library orvanta_runtime orvanta_opener orvanta_permission_resolver orvanta_engine_chromium)
  orvanta_precompile_headers(${library} nlohmann/json.hpp)
endforeach()
foreach(test_program unit_tests windows_tests windows_webview_tests)
  orvanta_precompile_headers(${test_program} nlohmann/json.hpp gtest/gtest.h)
endforeach()
orvanta_precompile_headers(webkitgtk_window_tests gtest/gtest.h)
foreach(engine IN LISTS ORVANTA_ENGINES)
  orvanta_precompile_headers(e2e_tests_${engine} nlohmann/json.hpp gtest/gtest.h httplib.h)
endforeach()
