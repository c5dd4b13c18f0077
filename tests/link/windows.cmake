# The core's tests that need Windows itself: the port contract against the Win32 backend and the
# file handling with Windows names. Cross-built with the command line (include this after
# src/model and src/link) and run under wine by scripts/windows, with a simulator on the port
# ZT_TEST_PORT names ("COM5" when unset). GoogleTest is built from Debian's sources for the
# target, since the host's library cannot link into a Windows program.
set(ZT_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for Windows")
if(NOT TARGET gtest_main)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZT_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
add_executable(zt_core_win32_tests
  ${PROJECT_SOURCE_DIR}/tests/link/port_win32_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/model/files_win32_test.cpp)
target_include_directories(zt_core_win32_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(zt_core_win32_tests PRIVATE zt_link gtest_main)
