# The Debian packages, one per install component, with dependencies computed from the libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_CONTACT "Velmora developers <developers@velmora.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL velmora standins)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_VELMORA_PACKAGE_NAME velmora)
# Loaded at run time, so no library dependency names them: the window system plugins, SVG pictures, libcurl
# (opened at the first transfer), a CJK font.
set(CPACK_DEBIAN_VELMORA_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libcurl4")
set(CPACK_DEBIAN_VELMORA_PACKAGE_RECOMMENDS "fonts-wqy-microhei, xdg-utils")
set(CPACK_DEBIAN_VELMORA_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst ${CMAKE_CURRENT_SOURCE_DIR}/debian/prerm
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
# CPack indents the lines of the long description itself.
set(CPACK_COMPONENT_VELMORA_DESCRIPTION "certificate assistant for taxpayers
Corvane manages the taxpayer's certificates, checks and repairs the
computer's environment, prints tax vouchers and keeps files on a secure
cloud disk. Nelvix watches for USB keys, Pellora guides the first set-up.
The package also holds the USB key library Tesker, the browser control
Morrow and the tools comreg, comhost and reg.")

set(CPACK_DEBIAN_STANDINS_PACKAGE_NAME velmora-standins)
set(CPACK_COMPONENT_STANDINS_DEPENDS velmora)
set(CPACK_COMPONENT_STANDINS_DESCRIPTION "stand-ins of the outside systems for Velmora
Working stand-ins for demonstrations and tests: the CA's web service
(caservice, cacert), the CA certificate control (libCAControl.so with its
install script) and the token vendor's API with virtual USB keys
(libZfPrvApi.so, zfkey).")

include(CPack)
