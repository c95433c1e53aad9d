# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix thread model, which has
# std::thread and std::mutex). JUCE comes from Debian's own CMake package: its juceaide and
# module sources are host files, so packages are looked up on the host as well as the target.
set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (triple x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${triple}-gcc-posix)
set (CMAKE_CXX_COMPILER ${triple}-g++-posix)
set (CMAKE_RC_COMPILER ${triple}-windres)

# TRELLION_WINDOWS_DEPS: the prefix with the static png and jpeg libraries tools/windows/build.sh makes.
list (APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRELLION_WINDOWS_DEPS)
set (CMAKE_FIND_ROOT_PATH /usr/${triple} ${TRELLION_WINDOWS_DEPS})
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set (JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "Debian's JUCE CMake package")
