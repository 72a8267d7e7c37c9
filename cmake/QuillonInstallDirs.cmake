# Where an installation puts things. The program compiles in its bin folder so that it can tell
# an installed copy (settings under $XDG_CONFIG_HOME) from a build tree or a portable folder
# (settings beside the program).
include(GNUInstallDirs)

# Folders made by an installation get the usual modes whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

configure_file(${CMAKE_SOURCE_DIR}/src/settings/SettingsPathInstall.h.in
  ${CMAKE_BINARY_DIR}/generated/settings/SettingsPathInstall.h @ONLY)

# The component id of the AppStream metadata (packaging/<id>.metainfo.xml.in).
set(QUILLON_APPSTREAM_ID io.github.quillon.Quillon)
