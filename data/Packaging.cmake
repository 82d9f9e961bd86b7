# `cpack` (or `cmake --build build --target package`) makes a Debian package of what is installed,
# with the libraries the program links to found by dpkg-shlibdeps, and IBus, which starts the engine.
# Recommended: the accessibility bus (the font before the caret) and IBus in GTK applications.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelin)
set(CPACK_PACKAGE_VENDOR Brelin)
set(CPACK_PACKAGE_CONTACT "Brelin <brelin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vietnamese input method for IBus (Telex and VNI)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ibus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "at-spi2-core, ibus-gtk3, ibus-gtk4")
include(CPack)
