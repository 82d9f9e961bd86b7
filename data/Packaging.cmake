# `cpack` (or `cmake --build build --target package`) makes Debian packages of what is installed,
# named as Debian names input-method engines: `brelin` holds the program, its manual and its data
# (the desktop file, icon and metainfo that both frameworks use), `ibus-brelin` the IBus component
# that starts the program as IBus's engine, and `fcitx5-brelin` the addon fcitx5 loads, which starts
# the same program for its windows. The libraries each links to are found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelin)
set(CPACK_PACKAGE_VENDOR Brelin)
set(CPACK_PACKAGE_CONTACT "Brelin <brelin@localhost>")
# Each package's description gives its own summary in its first line.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_COMPONENTS_ALL program manual ibus)
if(TARGET brelin-fcitx5)
    list(APPEND CPACK_COMPONENTS_ALL fcitx5)
endif()
# The accessibility bus reads the font before the caret; one of the two frameworks types.
set(CPACK_DEBIAN_BRELIN_PACKAGE_NAME brelin)
set(CPACK_DEBIAN_BRELIN_PACKAGE_RECOMMENDS "at-spi2-core, ibus-brelin | fcitx5-brelin")
set(CPACK_DEBIAN_BRELIN_DESCRIPTION "Vietnamese input method (Telex and VNI) - program and data
Brelin types Vietnamese with Telex or VNI in any application. This package holds
its program, settings window, onboarding and command-line tools; install
ibus-brelin or fcitx5-brelin to type with it.")
# IBus starts the program itself; GTK applications reach IBus through its modules.
set(CPACK_DEBIAN_IBUS_PACKAGE_NAME ibus-brelin)
set(CPACK_DEBIAN_IBUS_PACKAGE_DEPENDS "brelin (= ${PROJECT_VERSION}), ibus")
set(CPACK_DEBIAN_IBUS_PACKAGE_RECOMMENDS "ibus-gtk3, ibus-gtk4")
set(CPACK_DEBIAN_IBUS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_IBUS_DESCRIPTION "Vietnamese input method (Telex and VNI) for IBus
Brelin as the IBus engine Vietnamese (Brelin).")
set(CPACK_DEBIAN_FCITX5_PACKAGE_NAME fcitx5-brelin)
set(CPACK_DEBIAN_FCITX5_PACKAGE_DEPENDS "brelin (= ${PROJECT_VERSION}), fcitx5")
set(CPACK_DEBIAN_FCITX5_PACKAGE_RECOMMENDS "fcitx5-frontend-gtk3, fcitx5-frontend-qt6")
set(CPACK_DEBIAN_FCITX5_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FCITX5_DESCRIPTION "Vietnamese input method (Telex and VNI) for fcitx5
Brelin as the fcitx5 input method Vietnamese (Brelin).")
include(CPack)
# The program's package also holds the manual and the shell completions.
cpack_add_component_group(brelin)
cpack_add_component(program GROUP brelin)
cpack_add_component(manual GROUP brelin)
cpack_add_component(ibus GROUP ibus)
cpack_add_component(fcitx5 GROUP fcitx5)
cpack_add_component_group(ibus)
cpack_add_component_group(fcitx5)
