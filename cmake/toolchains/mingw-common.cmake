# Shared part of the mingw-w64 toolchains: the -win32 compilers, static runtime libraries
# so that no DLL travels beside the program. The runtime of the win32 thread model calls
# Windows itself, where the posix model's brings a pthread library into every program,
# threads or not; it has no std::thread, std::mutex or std::condition_variable, so the
# programs start their threads through the platform layer (platform/parallel.h).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${KX_MINGW_PROCESSOR})
set(CMAKE_C_COMPILER ${KX_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${KX_MINGW_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${KX_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections")
# Every datum in a section of its own, so that the link above keeps only the data that
# the program reaches, of the static runtime's too: the installer carries itself. (Code
# stays whole: the unwind tables, which the link keeps, hold on to every function.)
set(CMAKE_C_FLAGS_INIT "-fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-fdata-sections")
