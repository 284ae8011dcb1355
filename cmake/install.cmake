# What `cmake --install` and the Debian package put on a machine: the two commands, the
# modules the check imports, the desktop entry, icons, AppStream metadata, man pages and the
# package documents. Everything is made from packaging/ at build time; nothing installed refers
# back to the source tree.
include(GNUInstallDirs)
include(cmake/release_history.cmake)
ohmbrook_read_release_history(${PROJECT_SOURCE_DIR}/packaging/changelog)

find_program(SCDOC scdoc REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)

set(packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(app_id ${OHMBROOK_APP_ID})

configure_file(${packaging_src}/ohmbrook.desktop.in ${packaging_out}/${app_id}.desktop @ONLY)
configure_file(${packaging_src}/ohmbrook.metainfo.xml.in ${packaging_out}/${app_id}.metainfo.xml @ONLY)
# Node reads the page modules as ES modules only inside a package that says so.
file(CONFIGURE OUTPUT ${packaging_out}/package.json @ONLY CONTENT
  "{\n  \"name\": \"ohmbrook\",\n  \"version\": \"@PROJECT_VERSION@\",\n  \"private\": true,\n  \"type\": \"module\"\n}\n")

# gzip -n leaves out the name and time of the input, so the same sources give the same bytes.
set(made "")
foreach(page ohmbrook ohmbrook-check)
  add_custom_command(OUTPUT ${packaging_out}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${OHMBROOK_RELEASE_EPOCH}
            sh -c "'${SCDOC}' < '${packaging_src}/man/${page}.1.scd' | '${GZIP}' -9n > '${packaging_out}/${page}.1.gz'"
    DEPENDS ${packaging_src}/man/${page}.1.scd
    COMMENT "Man page ${page}(1)" VERBATIM)
  list(APPEND made ${packaging_out}/${page}.1.gz)
endforeach()
add_custom_command(OUTPUT ${packaging_out}/${app_id}.png
  COMMAND ${RSVG_CONVERT} --width 256 --height 256 --output ${packaging_out}/${app_id}.png ${packaging_src}/ohmbrook.svg
  DEPENDS ${packaging_src}/ohmbrook.svg
  COMMENT "Icon at 256 px" VERBATIM)
add_custom_command(OUTPUT ${packaging_out}/changelog.gz
  COMMAND sh -c "'${GZIP}' -9n < '${packaging_src}/changelog' > '${packaging_out}/changelog.gz'"
  DEPENDS ${packaging_src}/changelog VERBATIM)
add_custom_target(ohmbrook_install_files ALL DEPENDS ${made} ${packaging_out}/${app_id}.png ${packaging_out}/changelog.gz)

# The check finds the page modules relative to its own real path (../ui/analyze.js), so it
# lives in the data folder beside them and bin holds a relative link to it. The .mjs name makes
# Node load it as an ES module whatever its version's rules for files without an extension.
set(share ${CMAKE_INSTALL_DATADIR}/ohmbrook)
file(RELATIVE_PATH check_link ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/ohmbrook/bin/ohmbrook-check.mjs)
file(CREATE_LINK ${check_link} ${packaging_out}/ohmbrook-check SYMBOLIC)

install(TARGETS ohmbrook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${packaging_out}/ohmbrook-check DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/bin/ohmbrook-check DESTINATION ${share}/bin RENAME ohmbrook-check.mjs)
install(FILES ${packaging_out}/package.json DESTINATION ${share})
install(FILES ${PROJECT_SOURCE_DIR}/ui/analyze.js DESTINATION ${share}/ui)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ui/analysis DESTINATION ${share}/ui FILES_MATCHING PATTERN "*.js")

install(FILES ${packaging_out}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_src}/ohmbrook.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${app_id}.svg)
install(FILES ${packaging_out}/${app_id}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${packaging_out}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${made} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_src}/copyright ${packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
