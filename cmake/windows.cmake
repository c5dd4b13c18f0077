# The Windows build: the command line alone. Debian has no Qt for Windows, and the core and
# zt4410 need none; the window, the simulator (a pseudo-terminal), the test suite, benchmarks and
# fuzzing stay Linux-only. Included from the top CMakeLists.txt when cross-compiling.
include(${CMAKE_CURRENT_LIST_DIR}/windows-host-headers.cmake)

# Everything in one folder: build-windows/zt4410.exe.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# GoogleTest for test programs run under wine, from Debian's sources (the googletest package,
# which libgtest-dev brings); it names its targets GTest::gtest and GTest::gtest_main as on Linux.
if(ZT_BUILD_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# The core and the command line; the link direction is the top CMakeLists.txt's.
add_subdirectory(src/model)
add_subdirectory(src/link)
add_subdirectory(src/live)
# The port contract and the file handling on Windows itself (zt_core_win32_tests).
if(TARGET GTest::gtest_main)
  include(${PROJECT_SOURCE_DIR}/tests/link/windows.cmake)
endif()
add_subdirectory(src/report)
add_subdirectory(src/cli)
add_subdirectory(tests/windows)
