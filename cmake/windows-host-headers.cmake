# The header-only libraries the command line uses (nlohmann-json, CLI11) come from Debian's
# packages in /usr/include. Adding /usr/include to a Windows compile would let the host's C
# library headers shadow mingw-w64's, so only those libraries' folders are linked into a
# private prefix, with their own CMake package files; find_package() then finds them there.
set(ZT_HOST_PREFIX ${CMAKE_BINARY_DIR}/host-headers)

function(zt_stage_host_package package header_dir)
  set(config_dir /usr/share/cmake/${package})
  if(NOT EXISTS ${config_dir} OR NOT EXISTS /usr/include/${header_dir})
    return()  # find_package() reports it, with the package's name
  endif()
  file(MAKE_DIRECTORY ${ZT_HOST_PREFIX}/include ${ZT_HOST_PREFIX}/share/cmake)
  # The package files find their headers relative to themselves: <prefix>/share/cmake/<pkg>.
  file(CREATE_LINK /usr/include/${header_dir} ${ZT_HOST_PREFIX}/include/${header_dir} SYMBOLIC)
  file(COPY ${config_dir} DESTINATION ${ZT_HOST_PREFIX}/share/cmake)
  set(${package}_DIR ${ZT_HOST_PREFIX}/share/cmake/${package} CACHE PATH "" FORCE)
endfunction()

zt_stage_host_package(nlohmann_json nlohmann)
zt_stage_host_package(CLI11 CLI)
