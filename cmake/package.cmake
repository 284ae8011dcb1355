# `cpack -G DEB` in the build folder makes ohmbrook_VERSION_ARCH.deb from the install rules.
set(CPACK_PACKAGE_NAME ohmbrook)
set(CPACK_PACKAGE_VENDOR "The Ohmbrook developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for EV charging engineers: OCPP inspector, lab, live hub")
set(CPACK_PACKAGE_DESCRIPTION
  "Ohmbrook inspects the OCPP-J traffic between charging stations and their\n"
  "central system: it pairs replies with requests, times round trips and flags\n"
  "missing replies, declined authorisations, faults, slow replies and broken\n"
  "transaction sequences. It also plays scripted charging sessions in an OCPP\n"
  "lab, records stations that connect to its live hub over wss://, and ships\n"
  "ohmbrook-check, the same analysis on the command line for continuous\n"
  "integration.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OHMBROOK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links are found by dpkg-shlibdeps; the check runs on Node.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "nodejs (>= 18)")
# --open hands the page to the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
