# The Debian package: the same tree as `cmake --install`, under /usr. Its dependencies are the
# run-time packages of the libraries the program links (found by dpkg-shlibdeps from the binary
# itself, so they follow the build machine's library versions), plus what it opens by name at run time:
# the GL libraries libepoxy loads (desktop GL through GLX or EGL, and GLES) and the fonts it asks
# fontconfig for.
set(CPACK_PACKAGE_NAME colossus)
set(CPACK_PACKAGE_VENDOR "Colossus")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sniper game: hold the post above the city and bring down the giants")
set(CPACK_PACKAGE_CONTACT "Colossus developers <developers@colossus.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgles2, fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
