# The Debian package: both programs, the desktop entry and icon that put the
# program into the desktop's menu, and the set-up tool's manual page.
# `bash scripts/package.sh` builds it; tests/package installs it into a
# clean folder and runs it from there.
include(GNUInstallDirs)

# Packaging copies what the last build made; it never starts a build of its
# own (the package test runs inside ctest, after the build).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS quellora quellora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quellora.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quellora.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Debian keeps manual pages compressed.
set(QUELLORA_MAN_GZ ${CMAKE_CURRENT_BINARY_DIR}/quellora-cli.1.gz)
add_custom_command(OUTPUT ${QUELLORA_MAN_GZ}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/quellora-cli.1 > ${QUELLORA_MAN_GZ}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/quellora-cli.1
  VERBATIM)
add_custom_target(quellora_manpage ALL DEPENDS ${QUELLORA_MAN_GZ})
install(FILES ${QUELLORA_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quellora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quellora")
set(CPACK_PACKAGE_CONTACT "Quellora maintainers <maintainers@quellora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stores, material planning and estimation for small manufacturing firms")
set(CPACK_PACKAGE_DESCRIPTION
  "Quellora keeps a firm's stores (materials, vendors, purchase orders, receipts,\nissues and returns), plans material requirements from bills of materials,\nprints stores and planning reports and estimates project effort and cost.\nquellora-cli sets up data folders and runs the same work without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # quellora_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quellora.invalid")
# The libraries the programs link are found by dpkg-shlibdeps; the database
# drivers are plug-ins Qt loads by name, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, postgresql-client")
set(CPACK_STRIP_FILES ON)
include(CPack)
