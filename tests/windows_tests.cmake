# The test programs of the Windows build: the suites that need nothing of the Linux host
# (no Wine prefix files, no inotify, no window toolkit, no host programs), run under
# wine64 by scripts/wine-run.sh, each program in a Wine prefix of its own.

# GoogleTest from Debian's sources, built with the cross compiler (it names its targets
# GTest::gtest and GTest::gtest_main itself).
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# The C++ runtime of the win32 thread model lacks what GoogleTest makes its threads' start
# signal of: gtest_custom/ gives it one of its own.
target_include_directories(gtest BEFORE PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/gtest_custom)

set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

# Support files that start host programs or read Wine prefixes stay out.
file(GLOB_RECURSE support_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
list(FILTER support_sources EXCLUDE REGEX "/support/(wine_prefix|lnkinfo|payload_check)\\.cpp$")
add_library(testsupport STATIC ${support_sources})
target_include_directories(testsupport PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(testsupport PUBLIC archive unzip platform GTest::gtest ZLIB::ZLIB)
# Wine shows the host's root as drive Z:.
target_compile_definitions(testsupport PUBLIC
  KX_SOURCE_DIR="Z:${PROJECT_SOURCE_DIR}"
  KX_FIXTURES_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}/data/fixtures"
  KX_BIN_DIR="Z:${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")

set(KX_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh)
# A 32-bit program does not run under this machine's 64-bit Wine: its tests are built
# (so that they never break) but not registered.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(run_windows_tests ON)
else()
  set(run_windows_tests OFF)
endif()

# suite: the folder under tests/; the files of it that need the Linux host are left out:
# the Linux form NAME_wine.cpp of a file whose Windows form is NAME_win32.cpp; tests that
# start host programs; the tool search's drive types, kept in the Wine prefix's own
# registry key; the order of a key's values (Wine's live registry lists them by name);
# full disks made of the host's /dev/full and a small tmpfs; symbolic links (the Windows
# build's file system library makes none, and this machine's Wine makes none either:
# the Win32 backend's own reparse-point test skips for that).
set(windows_suites unzip archive legacy win32 app)
set(linux_only_files "_wine\\.cpp$|/legacy/seven_zip_test\\.cpp$|/archive/zip64_count_test\\.cpp$"
    "|/app/configuration_(drive_types|order)_test\\.cpp$|/app/(install|uninstall_log)_full_disk_test\\.cpp$"
    "|/app/(install|tool_search)_link_test\\.cpp$")
string(CONCAT linux_only_files ${linux_only_files})

foreach(suite ${windows_suites})
  file(GLOB_RECURSE suite_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${suite}/*.cpp)
  list(FILTER suite_sources EXCLUDE REGEX "${linux_only_files}")
  list(FILTER suite_sources EXCLUDE REGEX "_helper\\.cpp$")  # programs of their own, below
  add_executable(test_${suite} ${suite_sources})
  if(suite STREQUAL "win32")
    # The backend's own tests read a resource "ZIP" 1 of their program.
    set(resource_data ${CMAKE_CURRENT_BINARY_DIR}/test_resource.bin)
    file(WRITE ${resource_data} "KODRIX-TEST-RESOURCE\n")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/test_win32.rc "1 ZIP \"${resource_data}\"\n")
    target_sources(test_win32 PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/test_win32.rc)
  endif()
  target_link_libraries(test_${suite} PRIVATE testsupport GTest::gtest_main)
  if(suite STREQUAL "app")
    target_link_libraries(test_app PRIVATE app components)
  endif()
  if(run_windows_tests)
    add_test(NAME test_${suite} COMMAND ${KX_WINE_RUN} --gtest $<TARGET_FILE:test_${suite}>)
    set_tests_properties(test_${suite} PROPERTIES TIMEOUT 900 FIXTURES_REQUIRED wine)
  endif()
endforeach()

# The backend's self-removal test starts this stand-in for the uninstaller.
add_executable(kx-self-removal-helper ${CMAKE_CURRENT_SOURCE_DIR}/win32/self_removal_helper.cpp)
target_link_libraries(kx-self-removal-helper PRIVATE platform)
add_dependencies(test_win32 kx-self-removal-helper)
# The machine lock's test holds and asks for the lock in this second process.
add_executable(kx-machine-lock-helper ${CMAKE_CURRENT_SOURCE_DIR}/win32/machine_lock_helper.cpp)
target_link_libraries(kx-machine-lock-helper PRIVATE platform)
add_dependencies(test_win32 kx-machine-lock-helper)

# The window tests' eyes: another program's window as Windows lists it.
add_executable(kx-window-list ${CMAKE_CURRENT_SOURCE_DIR}/windows_e2e/window_list.cpp)
target_link_options(kx-window-list PRIVATE -municode)
target_link_libraries(kx-window-list PRIVATE user32)

# kxzip.exe itself under wine64 over the fixture archives, against Python's zipfile
# (Python by its path: an imported target would be started through the emulator).
if(run_windows_tests)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME kxzip_wine_fixtures
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/kxzip/wine_fixtures_check.py
                   ${KX_WINE_RUN} $<TARGET_FILE:kxzip> ${CMAKE_CURRENT_SOURCE_DIR}/data/fixtures)
  set_tests_properties(kxzip_wine_fixtures PROPERTIES TIMEOUT 900 FIXTURES_REQUIRED wine)
  # kodrix-setup.exe /S into fresh prefixes, read back with Wine's reg and lnkinfo.
  add_test(NAME kodrix_setup_silent_install
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows_e2e/silent_install_check.py
                   ${KX_WINE_RUN} $<TARGET_FILE:kodrix-setup> ${KX_PAYLOAD_ZIP})
  set_tests_properties(kodrix_setup_silent_install PROPERTIES TIMEOUT 900 FIXTURES_REQUIRED wine)
  # kodrix-setup.exe /S and then the installed Uninstall.exe /S: the machine as before.
  add_test(NAME kodrix_uninstall_round_trip
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows_e2e/uninstall_check.py
                   ${KX_WINE_RUN} $<TARGET_FILE:kodrix-setup>)
  set_tests_properties(kodrix_uninstall_round_trip PROPERTIES TIMEOUT 900 FIXTURES_REQUIRED wine)
  # kodrix-setup.exe with its window, driven with xdotool on a private X server, its
  # windows read back with kx-window-list.exe; screenshots in screenshots/.
  add_test(NAME kodrix_setup_window
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows_e2e/window_install_check.py
                   ${KX_WINE_RUN} $<TARGET_FILE:kodrix-setup> $<TARGET_FILE:kx-window-list> ${KX_PAYLOAD_ZIP}
                   ${CMAKE_BINARY_DIR}/screenshots)
  set_tests_properties(kodrix_setup_window PROPERTIES TIMEOUT 1800 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine
    RESOURCE_LOCK xserver)
  # kodrix-setup.exe /S started as deployment tools start it, with its log: each exit
  # status it can be made to give, and no window while it runs (private X server).
  add_test(NAME kodrix_setup_unattended
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows_e2e/unattended_check.py
                   ${KX_WINE_RUN} $<TARGET_FILE:kodrix-setup> $<TARGET_FILE:kx-window-list>)
  set_tests_properties(kodrix_setup_unattended PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine
    RESOURCE_LOCK xserver)
  # Wine's `uninstaller --remove` starting the installed Uninstall.exe with its boxes,
  # answered with xdotool on a private X server; screenshots in screenshots/.
  add_test(NAME kodrix_uninstall_window
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows_e2e/uninstall_window_check.py
                   ${KX_WINE_RUN} $<TARGET_FILE:kodrix-setup> $<TARGET_FILE:kx-window-list> ${CMAKE_BINARY_DIR}/screenshots)
  set_tests_properties(kodrix_uninstall_window PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine
    RESOURCE_LOCK xserver)
  # The runner itself: a program that ends well without GoogleTest's summary (as a 32-bit
  # one does under this Wine) is a failure.
  add_test(NAME wine_run_wants_the_summary
           COMMAND ${CMAKE_COMMAND} -E env KODRIX_EDITOR_REPORT=NUL ${KX_WINE_RUN} --gtest $<TARGET_FILE:kodrix-editor>)
  set_tests_properties(wine_run_wants_the_summary PROPERTIES
    PASS_REGULAR_EXPRESSION "summary line is missing" FIXTURES_REQUIRED wine)
  # Each run ends its own wineserver; this one, after all of them, ends any left over.
  add_test(NAME wine_servers_stopped COMMAND ${KX_WINE_RUN} --stop-all)
  set_tests_properties(wine_servers_stopped PROPERTIES FIXTURES_CLEANUP wine)
endif()
