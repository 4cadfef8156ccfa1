# The Debian package, built by CPack (scripts/package.sh):
# labelon_VERSION_ARCH.deb in BUILD/package. Library dependencies come from
# the binaries (dpkg-shlibdeps); the fonts and Qt's Japanese translations are
# loaded at run time, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME labelon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LABELON_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print the date and captions onto the labels of a label sheet")
set(CPACK_PACKAGE_DESCRIPTION
    "labelon (ラベロン) prints the date, and up to ten fixed captions, onto the\n"
    "labels of a label sheet. A shop or a small factory describes its label stock\n"
    "once in a small text file, then picks the print date and which labels of the\n"
    "sheet to use, previews the sheet and prints it.\n"
    "\n"
    "labelon-cli does the same from scripts: it checks definition files, tells\n"
    "their encoding, writes the sheet as PNG or PDF, and prints it through CUPS.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
