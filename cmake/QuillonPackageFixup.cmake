# Run by CPack once the package's files are staged (CPACK_PRE_BUILD_SCRIPTS). The polkit action
# names the apply helper by the path configured for `cmake --install` (under
# CMAKE_INSTALL_PREFIX, /usr/local by default); in the package the helper lives under /usr.
if(CPACK_QUILLON_CONFIGURED_LIBEXECDIR STREQUAL CPACK_QUILLON_PACKAGE_LIBEXECDIR)
  return()
endif()
file(GLOB_RECURSE policies "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.policy")
foreach(policy IN LISTS policies)
  file(READ "${policy}" text)
  string(REPLACE "${CPACK_QUILLON_CONFIGURED_LIBEXECDIR}/" "${CPACK_QUILLON_PACKAGE_LIBEXECDIR}/"
    text "${text}")
  file(WRITE "${policy}" "${text}")
endforeach()
