# Microsoft's WebView2 SDK for the Windows build: restored from NuGet with `dotnet restore` of the
# project file beside this one (which pins the version) into the build tree, at configure time.
# Gives the interface target webview2_sdk (its headers) and WEBVIEW2_LOADER_DLL, the x64 loader the
# program ships beside itself.
set(sdk_project ${CMAKE_CURRENT_LIST_DIR}/WebView2Sdk.csproj)
file(READ ${sdk_project} sdk_project_text)
string(REGEX MATCH "Include=\"Microsoft.Web.WebView2\" Version=\"([0-9.]+)\"" _ "${sdk_project_text}")
set(WEBVIEW2_VERSION ${CMAKE_MATCH_1})

set(restore_dir ${CMAKE_BINARY_DIR}/_deps/webview2)
set(package_dir ${restore_dir}/packages/microsoft.web.webview2/${WEBVIEW2_VERSION})
if(NOT EXISTS ${package_dir}/build/native/include/WebView2.h)
  find_program(DOTNET dotnet)
  if(NOT DOTNET)
    message(FATAL_ERROR "The Windows build needs the .NET SDK (dotnet) to restore Microsoft.Web.WebView2")
  endif()
  # The project is copied, so restore's own files (obj/) land in the build tree too, and dotnet
  # keeps its first-run files and NuGet its caches in a home of its own there.
  configure_file(${sdk_project} ${restore_dir}/WebView2Sdk.csproj COPYONLY)
  message(STATUS "Restoring Microsoft.Web.WebView2 ${WEBVIEW2_VERSION}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1
            DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1 DOTNET_CLI_HOME=${restore_dir}/home
            HOME=${restore_dir}/home XDG_DATA_HOME=${restore_dir}/home/.local/share
            ${DOTNET} restore ${restore_dir}/WebView2Sdk.csproj --packages ${restore_dir}/packages
    RESULT_VARIABLE restored
    OUTPUT_VARIABLE restore_output
    ERROR_VARIABLE restore_output)
  if(NOT restored EQUAL 0 OR NOT EXISTS ${package_dir}/build/native/include/WebView2.h)
    message(FATAL_ERROR "dotnet restore of Microsoft.Web.WebView2 ${WEBVIEW2_VERSION} failed:\n${restore_output}")
  endif()
endif()

# WebView2.h names <EventToken.h> as Windows spells it; mingw-w64 ships it in lower case.
set(spelling_dir ${restore_dir}/mingw-spellings)
file(WRITE ${spelling_dir}/EventToken.h "#include <eventtoken.h>\n")

add_library(webview2_sdk INTERFACE)
target_include_directories(webview2_sdk SYSTEM INTERFACE ${package_dir}/build/native/include
                           ${spelling_dir})
set(WEBVIEW2_LOADER_DLL ${package_dir}/build/native/x64/WebView2Loader.dll)

# The oldest runtime this SDK was built for, as its own options class names it: environments ask the
# loader for a runtime at least that new.
file(STRINGS ${package_dir}/build/native/include/WebView2EnvironmentOptions.h target_version_line
     REGEX "define CORE_WEBVIEW_TARGET_PRODUCT_VERSION")
if(NOT target_version_line MATCHES "L\"([0-9.]+)\"")
  message(FATAL_ERROR "WebView2EnvironmentOptions.h names no target runtime version")
endif()
target_compile_definitions(webview2_sdk INTERFACE "WEBVIEW2_TARGET_RUNTIME_VERSION=L\"${CMAKE_MATCH_1}\"")
