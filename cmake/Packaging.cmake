# The Debian package: `cmake --build build --target package` or `cd build && cpack -G DEB` makes
# rvfit_<version>_<arch>.deb in the build directory from the install rules.
set(RVFIT_PACKAGE_MAINTAINER "rvfit maintainers <rvfit@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rvfit)
set(CPACK_PACKAGE_VENDOR rvfit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${RVFIT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME rvfit)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RVFIT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Exoplaneten-Kurvenanpassung / exoplanet radial-velocity curve fitting")
# The summary is the synopsis line; CPack indents this long text and turns empty lines into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Unterrichtsprogramm zur Radialgeschwindigkeitsmethode: Schülerinnen und
Schüler passen Modellkurven an die gemessenen Radialgeschwindigkeiten von
zwölf Sternen mit Exoplaneten an. Deutsche Oberfläche.

Teaching program on the radial-velocity method: pupils fit model curves to
the measured radial velocities of twelve exoplanet host stars. German user
interface. Includes rvfit-curve, a command-line tool for worksheet data.]=])
# Run-time libraries (Qt 6 Widgets/Gui/Core, libjpeg, the C++ runtime) as dpkg-shlibdeps finds
# them in the binaries; the xcb platform plugin comes with libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's German translation (qtbase_de.qm), so that Qt's own menus speak German. Recommended rather
# than required: without it the program switches those menus off and still runs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

include(CPack)
