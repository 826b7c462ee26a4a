# The Debian package of the whole suite: cpack -G DEB in the release build folder writes
# ion-surface-suite_<version>_<arch>.deb. dpkg-shlibdeps derives the library dependencies
# (Qt 6, QCustomPlot, the C++ runtime) from the programs themselves.
set(CPACK_PACKAGE_NAME ion-surface-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ion surface suite developers")
set(CPACK_PACKAGE_CONTACT "Ion surface suite developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ion-beam and photoelectron surface analysis suite")
set(CPACK_PACKAGE_DESCRIPTION
    "Monte Carlo simulation of light ions backscattered from, transmitted through and implanted
into layered targets (kven3n), desktop programs for low-energy ion scattering time-of-flight
spectra (tofana), X-ray photoelectron spectrum series (pelisa) and simulated particle lists
(vankimp), and the integer CSV table loader library libtabulo.")
set(CPACK_GENERATOR DEB)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A Debian package installs under /usr, where the system's menu, icon and file-type triggers look.
# The simulator finds its installed coefficient table beside its own folder, so the package does
# not depend on the prefix the build was configured for.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libtabulo gets a shlibs entry and the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# Menu entries, icons and file types are picked up by these packages' triggers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
# mpirun, for simulator runs over several processes or machines.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "openmpi-bin")
# The Python package ionsurface, when built, is part of this package: its module is made for the
# Python 3 version of the build and uses NumPy.
get_property(ionsurface_depends GLOBAL PROPERTY IONSURFACE_DEB_DEPENDS)
if(ionsurface_depends)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ionsurface_depends}")
endif()
include(CPack)
