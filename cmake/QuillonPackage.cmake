# The Debian package: cmake --build build --target package writes build/quillon_<version>_<arch>.deb.
# Its Depends come from the shared libraries the program links (dpkg-shlibdeps), plus what it
# opens at run time; the services it talks to are Recommends and Suggests, since each change
# also works without them (rtnetlink, resolv.conf, sethostname) or is simply not offered.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR "The Quillon developers")
set(CPACK_PACKAGE_CONTACT "The Quillon developers <quillon@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quillon.example.org)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "switch a network adapter between six stored profiles")
# Each line of the long description starts with a blank in the control file; CPack adds it.
set(CPACK_PACKAGE_DESCRIPTION
  "Quillon keeps six network profiles and applies one of them to a network adapter
in one click: IPv4 addresses and subnet masks, default gateways, DNS and WINS
servers, the PC name, the workgroup, the adapter's DNS domain and the default
printer, with a script before and after. Profiles are edited in a main window
with six tabs, switched from the tray icon's menu, or applied from the command
line. Each change reaches the kernel or the system service that owns it.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The credential cipher opens libcrypto.so.3 itself, and the scalable icon needs Qt's SVG image
# plug-in, which is loaded, not linked: dpkg-shlibdeps sees neither.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "xdg-utils, pkexec, isc-dhcp-client | dhcpcd-base | udhcpc | network-manager")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
  "network-manager, systemd-resolved, samba-common, cups-client, fonts-noto-cjk")
# Removing the package runs quillon --forget first.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/debian/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Paths compiled or written in for the configured prefix are put right for the package's.
set(CPACK_QUILLON_CONFIGURED_LIBEXECDIR ${CMAKE_INSTALL_FULL_LIBEXECDIR})
set(CPACK_QUILLON_PACKAGE_LIBEXECDIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/QuillonPackageFixup.cmake)
include(CPack)
