# The browser game, included from app/CMakeLists.txt when building with emscripten: trastes.js,
# trastes.wasm and trastes.data beside our own page, at the top of the build folder.
if(NOT IS_DIRECTORY "${TRASTES_WEB_ASSETS}")
  message(FATAL_ERROR "TRASTES_WEB_ASSETS ${TRASTES_WEB_ASSETS} is not a folder: build make_assets "
                      "natively first (tools/web.sh does)")
endif()

add_executable(trastes web_main.cpp assets.cpp frame_output.cpp windowed_game.cpp)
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
  "SHELL:--preload-file ${TRASTES_WEB_ASSETS}@/assets"
  # A phone's GPU makes the mipmap levels in no time; stored, they would add megabytes to the
  # download.
  "SHELL:--exclude-file *.mipmaps.png"
)
# The package is rebuilt when an asset changes.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${TRASTES_WEB_ASSETS}/*")
set_property(TARGET trastes APPEND PROPERTY LINK_DEPENDS ${web_assets})

# Our own page beside the game.
foreach(page_file IN ITEMS index.html page.css page.js)
  configure_file("${PROJECT_SOURCE_DIR}/web/${page_file}" "${CMAKE_BINARY_DIR}/${page_file}" COPYONLY)
endforeach()
