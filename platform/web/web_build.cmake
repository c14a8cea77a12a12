# Settings of the browser build, included from the top-level CMakeLists.txt under EMSCRIPTEN.

# The phone's assets to package, from a native build's make_phone_assets.
set(TRASTES_WEB_ASSETS "${PROJECT_SOURCE_DIR}/build/dev/app/phone_assets"
    CACHE PATH "Folder of the phone's assets packaged for the page (make_phone_assets output)")
# The generated art in its own lossless form, which the page's home-screen icons are cut from.
set(TRASTES_ART_ASSETS "${PROJECT_SOURCE_DIR}/build/dev/app/assets"
    CACHE PATH "Folder of the generated assets (make_assets output) the page's icons come from")

# Header-only libraries come from Debian's packages through a folder of our own, so that no other
# host header can shadow emscripten's. OpenAL's extension header is only declarations; the rest
# of OpenAL is emscripten's.
set(TRASTES_WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${TRASTES_WEB_INCLUDE}/AL")
foreach(link IN ITEMS
        "/usr/include/glm|glm"
        "/usr/include/stb|stb"
        "/usr/include/AL/alext.h|AL/alext.h"
        "/usr/include/AL/efx.h|AL/efx.h"
        "${EMSCRIPTEN_ROOT_PATH}/system/include/AL/al.h|AL/al.h"
        "${EMSCRIPTEN_ROOT_PATH}/system/include/AL/alc.h|AL/alc.h")
  string(REPLACE "|" ";" parts "${link}")
  list(GET parts 0 target)
  list(GET parts 1 name)
  if(NOT EXISTS "${target}")
    message(FATAL_ERROR "${target} is missing: run tools/install_deps.sh and tools/install_web_deps.sh")
  endif()
  file(CREATE_LINK "${target}" "${TRASTES_WEB_INCLUDE}/${name}" SYMBOLIC)
endforeach()
# Our own wrapper of OpenAL's extension header (compat/AL) comes before the linked one.
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/platform/web/compat" "${TRASTES_WEB_INCLUDE}")


# C++ exceptions on, as wasm's own: an error thrown anywhere in the game reaches the page's
# boundaries, which name it on the page, rather than ending the page with a bare number.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
