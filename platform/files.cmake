# The game's files as plain files in a folder on disk (the desktop, and headless runs given a
# data folder). Included from platform/CMakeLists.txt.
trastes_add_library(trastes_files ${CMAKE_CURRENT_LIST_DIR}/directory_files.cpp)
