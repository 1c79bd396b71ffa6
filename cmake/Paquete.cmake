# Installation rules and the two Debian packages built from them by CPack:
#   cendral      the window, its desktop entry, icons, AppStream metainfo, the
#                window's manual and cendral(1)
#   cendral-cli  the headless tool (with the demo generator) and cendral-cli(1)
# scripts/package.sh builds them into dist/.
include(GNUInstallDirs)

if(NOT TARGET cendral OR NOT TARGET cendral-cli)
  return()
endif()

set(CENDRAL_MANTENEDOR "Seed 934901c5 maintainers <maintainers@users.noreply.c-seed-934901c5.example>"
    CACHE STRING "Maintainer named in the Debian packages")
set(CENDRAL_VERSION ${PROJECT_VERSION})

set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_gen ${PROJECT_BINARY_DIR}/packaging)
set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc)

# Directories in the packages are 0755 whatever the umask of who builds them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ---------------- generated files: manual pages, changelog, copyright ----------------

configure_file(${_pkg}/man/cendral.1 ${_gen}/cendral.1 @ONLY)
configure_file(${_pkg}/changelog ${_gen}/changelog @ONLY)
configure_file(${_pkg}/copyright ${_gen}/copyright @ONLY)

# cendral-cli(1) is written from the program's own --help at build time, so the
# page and the help never part ways. Run with leak detection off: a build with
# the sanitizers must not fail on what the help leaves behind.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${_gen}/cendral-cli.1
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${Python3_EXECUTABLE} ${_pkg}/man/cendral-cli.py $<TARGET_FILE:cendral-cli> ${CENDRAL_VERSION}
          ${_pkg}/man/cendral-cli.fin.1 ${_gen}/cendral-cli.1
  DEPENDS cendral-cli ${_pkg}/man/cendral-cli.py ${_pkg}/man/cendral-cli.fin.1
  COMMENT "cendral-cli(1) desde cendral-cli --help"
  VERBATIM)

# Debian wants manual pages and changelogs compressed with gzip -9n.
set(_comprimidos "")
foreach(_f cendral.1 cendral-cli.1 changelog)
  add_custom_command(
    OUTPUT ${_gen}/${_f}.gz
    COMMAND gzip -9nc ${_gen}/${_f} > ${_gen}/${_f}.gz
    DEPENDS ${_gen}/${_f}
    VERBATIM)
  list(APPEND _comprimidos ${_gen}/${_f}.gz)
endforeach()
add_custom_target(paquete_archivos ALL DEPENDS ${_comprimidos})

# ---------------- cendral-cli ----------------

install(TARGETS cendral-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cendral-cli)
install(FILES ${_gen}/cendral-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cendral-cli)
install(FILES ${_gen}/copyright ${_gen}/changelog.gz DESTINATION ${_doc}/cendral-cli COMPONENT cendral-cli)

# ---------------- cendral ----------------

install(TARGETS cendral RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cendral)
install(FILES ${_gen}/cendral.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT cendral)
install(FILES ${_gen}/copyright ${_gen}/changelog.gz DESTINATION ${_doc}/cendral COMPONENT cendral)
install(FILES ${_pkg}/cendral.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT cendral)
install(FILES ${_pkg}/io.github.cendral.Cendral.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT cendral)
install(FILES ${_pkg}/icons/cendral.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT cendral)
foreach(_n 16 22 24 32 48 64 128 256)
  install(FILES ${_pkg}/icons/cendral-${_n}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_n}x${_n}/apps
          RENAME cendral.png COMPONENT cendral)
endforeach()
# The window's manual, opened with F1: the program looks for it beside its
# executable, in ../share/cendral/manual.
if(EXISTS ${PROJECT_SOURCE_DIR}/docs/manual)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cendral/manual
          COMPONENT cendral)
endif()

# ---------------- the Debian packages ----------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cendral)
set(CPACK_PACKAGE_VERSION ${CENDRAL_VERSION})
set(CPACK_PACKAGE_CONTACT ${CENDRAL_MANTENEDOR})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/paquetes)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL cendral cendral-cli)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CENDRAL-CLI_PACKAGE_NAME cendral-cli)
# What the tool loads at run time without linking it: Qt's SQL drivers, the
# ODBC manager and the drivers the parameter strings name by default.
set(CPACK_DEBIAN_CENDRAL-CLI_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-odbc, unixodbc, libsqliteodbc, tdsodbc")
set(CPACK_DEBIAN_CENDRAL-CLI_PACKAGE_RECOMMENDS "odbc-postgresql")
set(CPACK_DEBIAN_CENDRAL-CLI_DESCRIPTION
"control of accounting data exchanges, without windows
Cendral inspects, checks and annuls the exchanges of accounting data between
a company's sites (transmissions, retransmissions, master data and
receptions), on SQL Server, Oracle, PostgreSQL or a SQLite file.
.
This package holds cendral-cli, the same logic as the window for scripts and
servers without a display: list, detail, paged queries, spreadsheet export,
annulment, reception checks, the audit log and a demo database generator.")

set(CPACK_DEBIAN_CENDRAL_PACKAGE_NAME cendral)
set(CPACK_DEBIAN_CENDRAL_PACKAGE_DEPENDS "cendral-cli (= ${CENDRAL_VERSION}), qt6-translations-l10n")
set(CPACK_DEBIAN_CENDRAL_DESCRIPTION
"control of accounting data exchanges between sites
Cendral inspects, checks and annuls the exchanges of accounting data between
a company's sites (transmissions, retransmissions, master data and
receptions), on SQL Server, Oracle, PostgreSQL or a SQLite file.
.
This package holds the window, in Spanish, with its desktop entry and its
manual.")

include(CPack)

# The manual pages against the programs: every command, option and variable.
if(CENDRAL_TESTS)
  add_test(NAME paquete.manuales
           COMMAND bash ${_pkg}/man/comprobar.sh ${_gen}/cendral.1 ${_gen}/cendral-cli.1
                   ${PROJECT_SOURCE_DIR}/src $<TARGET_FILE:cendral-cli>)
endif()

# The desktop entry and the AppStream metainfo as desktop tools read them.
if(CENDRAL_TESTS)
  add_test(NAME paquete.escritorio
           COMMAND sh -c "desktop-file-validate \"$1\" && appstreamcli validate --no-net --strict \"$2\""
                   validar ${_pkg}/cendral.desktop ${_pkg}/io.github.cendral.Cendral.metainfo.xml)
endif()
