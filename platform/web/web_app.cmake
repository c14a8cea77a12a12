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
foreach(page_file IN ITEMS index.html page.css page.js loader.js phone.js manifest.webmanifest)
  configure_file("${PROJECT_SOURCE_DIR}/web/${page_file}" "${CMAKE_BINARY_DIR}/${page_file}" COPYONLY)
endforeach()

# The home-screen icons, cut from the first menu's background (its neon "T").
find_program(TRASTES_NODE node REQUIRED)
set(icon_source "${TRASTES_ART_ASSETS}/images/15.png")
set(icons "${CMAKE_BINARY_DIR}/icon-192.png" "${CMAKE_BINARY_DIR}/icon-512.png")
add_custom_command(OUTPUT ${icons}
  COMMAND "${TRASTES_NODE}" "${PROJECT_SOURCE_DIR}/web/make_icons.mjs" "${icon_source}" 27 156 240
          "${CMAKE_BINARY_DIR}" 192 512
  DEPENDS "${icon_source}" "${PROJECT_SOURCE_DIR}/web/make_icons.mjs"
  COMMENT "Home-screen icons from the game's art")
add_custom_target(trastes_icons ALL DEPENDS ${icons})

# The service worker that keeps every file of this build for play with no network. Its list is
# made from what the build folder holds once everything else is built, so it always runs, and
# last: it depends on every other target of the project (set at the end of configuring, when
# they all exist).
add_custom_target(trastes_offline ALL
  COMMAND "${TRASTES_NODE}" "${PROJECT_SOURCE_DIR}/web/make_offline.mjs" "${CMAKE_BINARY_DIR}"
          "${PROJECT_SOURCE_DIR}/web/service_worker.js" "${CMAKE_BINARY_DIR}/service_worker.js"
  BYPRODUCTS "${CMAKE_BINARY_DIR}/service_worker.js"
  COMMENT "The offline list of the page")
function(trastes_offline_after_everything)
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(sub DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${sub})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
      if(NOT target STREQUAL "trastes_offline" AND NOT type STREQUAL "INTERFACE_LIBRARY"
         AND NOT excluded)
        add_dependencies(trastes_offline ${target})
      endif()
    endforeach()
  endwhile()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL trastes_offline_after_everything)
