# The executable's resources: icon, version block and manifest, compiled by windres from a .rc
# file written into the build tree. The icon image is the product's icon PNG; its group is written
# at build time by icon_group.py.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(resource_dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
set(ICON_IMAGE ${PROJECT_SOURCE_DIR}/shell/icons/icon.png)
set(ICON_GROUP ${resource_dir}/icon_group.bin)
set(MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/windows/orvanta.manifest)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/orvanta.rc.in ${resource_dir}/orvanta.rc @ONLY)

add_custom_command(
  OUTPUT ${ICON_GROUP}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows/icon_group.py ${ICON_IMAGE} ${ICON_GROUP}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows/icon_group.py ${ICON_IMAGE}
  COMMENT "Writing the executable's icon group"
  VERBATIM)
# windres reads the files the .rc names, which the build tool cannot see by itself.
set_source_files_properties(${resource_dir}/orvanta.rc PROPERTIES
  OBJECT_DEPENDS "${ICON_IMAGE};${ICON_GROUP};${MANIFEST}")
target_sources(orvanta PRIVATE ${resource_dir}/orvanta.rc)

# The loader that finds the WebView2 runtime ships beside the program.
add_custom_command(TARGET orvanta POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEBVIEW2_LOADER_DLL} $<TARGET_FILE_DIR:orvanta>
  VERBATIM)
