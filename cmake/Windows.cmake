# The Windows module is cross-built with MinGW-w64 (tools/windows/build.sh). Debian's JUCE reads
# PNG, JPEG and zlib through the system's libraries; for Windows they are static libraries in
# TRELLION_WINDOWS_DEPS. The C and C++ runtimes are linked in as well, so the module and the host
# tool load with nothing but Windows' own DLLs beside them.
set (TRELLION_WINDOWS_DEPS "" CACHE PATH "Prefix holding the static png and jpeg libraries for Windows")
if (NOT EXISTS "${TRELLION_WINDOWS_DEPS}/include/png.h" OR NOT EXISTS "${TRELLION_WINDOWS_DEPS}/include/jpeglib.h")
    message (FATAL_ERROR "TRELLION_WINDOWS_DEPS must hold png.h and jpeglib.h; tools/windows/build.sh builds them")
endif ()

target_include_directories (Trellion SYSTEM PUBLIC "${TRELLION_WINDOWS_DEPS}/include")
target_link_directories (Trellion PUBLIC "${TRELLION_WINDOWS_DEPS}/lib")
target_link_libraries (Trellion PUBLIC png16 jpeg z)
target_link_options (Trellion PUBLIC -static -static-libgcc -static-libstdc++)

# GCC for Win64 cannot align the stack beyond 16 bytes, yet may keep 32-byte vectors of the code
# built for wide registers there with aligned moves, which fault. The assembler writes those
# moves as unaligned ones, which cost the same on aligned data. The link step assembles the
# link-time optimised code, so it is told as well.
target_compile_options (Trellion PUBLIC -Wa,-muse-unaligned-vector-move)
target_link_options (Trellion PUBLIC -Wa,-muse-unaligned-vector-move)
