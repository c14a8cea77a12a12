# The browser game, included from app/CMakeLists.txt when building with emscripten: trastes.js
# and trastes.wasm beside our own page, at the top of the build folder, and the assets packed by
# stage in assets/ (web/loader.js loads them).
if(NOT IS_DIRECTORY "${TRASTES_WEB_ASSETS}")
  message(FATAL_ERROR "TRASTES_WEB_ASSETS ${TRASTES_WEB_ASSETS} is not a folder: build make_assets "
                      "natively first (tools/web.sh does)")
endif()

add_executable(trastes web_main.cpp asset_stages.cpp assets.cpp frame_output.cpp windowed_game.cpp
                       staged_assets.cpp web_stages.cpp)
target_link_libraries(trastes PRIVATE trastes_app trastes_web trastes_gles trastes_openal trastes_house_ads)
set_property(SOURCE assets.cpp APPEND PROPERTY COMPILE_DEFINITIONS TRASTES_INSTALLED_ASSETS="/assets")
set_target_properties(trastes PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}" SUFFIX ".js")
# emcc's JavaScript optimisers need Debian's node modules.
set_property(TARGET trastes PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
target_link_options(trastes PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=0
  # The page's loader writes the assets into the file system as they arrive.
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
)
# The packages are made again when an asset changes.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${TRASTES_WEB_ASSETS}/*")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/assets/packages.json"
  COMMAND "${CMAKE_COMMAND}" -DASSETS=${TRASTES_WEB_ASSETS} -DOUT=${CMAKE_BINARY_DIR}/assets
          -P "${PROJECT_SOURCE_DIR}/platform/web/web_packages.cmake"
  DEPENDS ${web_assets} "${PROJECT_SOURCE_DIR}/platform/web/web_packages.cmake"
  COMMENT "Packing the phone's assets by stage into ${CMAKE_BINARY_DIR}/assets"
  VERBATIM
)
add_custom_target(trastes_packages ALL DEPENDS "${CMAKE_BINARY_DIR}/assets/packages.json")
add_dependencies(trastes trastes_packages)

# Our own page beside the game.
foreach(page_file IN ITEMS index.html page.css page.js loader.js)
  configure_file("${PROJECT_SOURCE_DIR}/web/${page_file}" "${CMAKE_BINARY_DIR}/${page_file}" COPYONLY)
endforeach()
