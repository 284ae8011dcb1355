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

set(pkg ${PROJECT_SOURCE_DIR}/packaging)
set(out ${PROJECT_BINARY_DIR}/packaging)
set(id ${OHMBROOK_APP_ID})

configure_file(${pkg}/ohmbrook.desktop.in ${out}/${id}.desktop @ONLY)
configure_file(${pkg}/ohmbrook.metainfo.xml.in ${out}/${id}.metainfo.xml @ONLY)
# Node reads the page modules as ES modules only inside a package that says so.
file(CONFIGURE OUTPUT ${out}/package.json @ONLY CONTENT
  "{\n  \"name\": \"ohmbrook\",\n  \"version\": \"@PROJECT_VERSION@\",\n  \"private\": true,\n  \"type\": \"module\"\n}\n")

# gzip -n leaves out the name and time of the input, so the same sources give the same bytes.
set(made "")
foreach(page ohmbrook ohmbrook-check)
  add_custom_command(OUTPUT ${out}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${OHMBROOK_RELEASE_EPOCH}
            sh -c "'${SCDOC}' < '${pkg}/man/${page}.1.scd' | '${GZIP}' -9n > '${out}/${page}.1.gz'"
    DEPENDS ${pkg}/man/${page}.1.scd
    COMMENT "Man page ${page}(1)" VERBATIM)
  list(APPEND made ${out}/${page}.1.gz)
endforeach()
add_custom_command(OUTPUT ${out}/${id}.png
  COMMAND ${RSVG_CONVERT} --width 256 --height 256 --output ${out}/${id}.png ${pkg}/ohmbrook.svg
  DEPENDS ${pkg}/ohmbrook.svg
  COMMENT "Icon at 256 px" VERBATIM)
add_custom_command(OUTPUT ${out}/changelog.gz
  COMMAND sh -c "'${GZIP}' -9n < '${pkg}/changelog' > '${out}/changelog.gz'"
  DEPENDS ${pkg}/changelog VERBATIM)
add_custom_target(ohmbrook_install_files ALL DEPENDS ${made} ${out}/${id}.png ${out}/changelog.gz)

# The check finds the page modules relative to its own real path (../ui/analyze.js), so it
# lives in the data folder beside them and bin holds a relative link to it. The .mjs name makes
# Node load it as an ES module whatever its version's rules for files without an extension.
set(share ${CMAKE_INSTALL_DATADIR}/ohmbrook)
file(RELATIVE_PATH check_link ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/ohmbrook/bin/ohmbrook-check.mjs)
file(CREATE_LINK ${check_link} ${out}/ohmbrook-check SYMBOLIC)

install(TARGETS ohmbrook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${out}/ohmbrook-check DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/bin/ohmbrook-check DESTINATION ${share}/bin RENAME ohmbrook-check.mjs)
install(FILES ${out}/package.json DESTINATION ${share})
install(FILES ${PROJECT_SOURCE_DIR}/ui/analyze.js DESTINATION ${share}/ui)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ui/analysis DESTINATION ${share}/ui FILES_MATCHING PATTERN "*.js")

install(FILES ${out}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/ohmbrook.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${id}.svg)
install(FILES ${out}/${id}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${out}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${made} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkg}/copyright ${out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
