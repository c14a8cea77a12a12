# The game's files as plain files in a folder on disk (the desktop, and headless runs given a
# data folder), and the desktop's writer thread for them. Included from platform/CMakeLists.txt.
find_package(Threads REQUIRED)
trastes_add_library(trastes_files ${CMAKE_CURRENT_LIST_DIR}/directory_files.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/thread_file_writer.cpp)
target_link_libraries(trastes_files PUBLIC Threads::Threads)
