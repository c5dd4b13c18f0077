// Where the tests find the programs they drive; set by the build.
#pragma once

namespace zt::test {

#ifdef ZT_SIM_PATH
inline constexpr const char* kSimPath = ZT_SIM_PATH;
#endif
#ifdef ZT_CLI_PATH
inline constexpr const char* kCliPath = ZT_CLI_PATH;
#endif
#ifdef ZT_PROGRAMMER_PATH
inline constexpr const char* kProgrammerPath = ZT_PROGRAMMER_PATH;
#endif
inline constexpr const char* kSourceDir = ZT_SOURCE_DIR;

}  // namespace zt::test
