# 64-bit Windows: the same sources, for the tests under this machine's 64-bit Wine.
set(KX_MINGW_TRIPLE x86_64-w64-mingw32)
set(KX_MINGW_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# This machine's Wine runs 64-bit Windows programs: CTest starts them through it.
get_filename_component(KX_REPO_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KX_REPO_ROOT}/scripts/wine-run.sh)
