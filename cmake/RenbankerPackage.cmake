# The Debian package: `cpack -G DEB` in the build folder makes renbanker_<version>_amd64.deb.
# Its library dependencies come from dpkg-shlibdeps; what the program loads at run time
# without linking it (the platform and image-format plugins, a Japanese font) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME renbanker)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Renbanker developers")
set(CPACK_PACKAGE_CONTACT "Renbanker developers <renbanker@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rename the pictures of a folder into a running sequence")
# The long description in lines of the width Debian keeps them to.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Renbanker gives the selected pictures of a folder a head text, a zero-padded"
  "running number and a tail (photo001.jpg, photo002.jpg, ...), renumbering a"
  "whole folder in place when every file is selected. Every run is journalled,"
  "so that a run cut short is finished or taken back at the next start."
  "A two-pane folder browser copies and moves files between a source and a"
  "working folder, and an image view steps through the working folder's pictures.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
