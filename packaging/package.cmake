# Install rules and the Debian package (CPack's DEB generator).
#   cmake --install BUILD --prefix P   P/bin/morvel, P/share/man/man1/morvel.1, P/share/doc/morvel/,
#                                      P/share/bash-completion/completions/morvel
#   scripts/package                    BUILD/morvel_<version>_<arch>.deb
include(GNUInstallDirs)

# The example outlines, by name: whatever else lies in examples/ (the print of an example run
# there, say) is no part of MORVEL. tests/e2e/install_test.sh checks this list against the files
# that git tracks there.
set(MORVEL_EXAMPLES AGENDA.TLO PLAN.TLO READING.TLO RECIPES.TLO TRIP.TLO)
list(TRANSFORM MORVEL_EXAMPLES PREPEND ${CMAKE_SOURCE_DIR}/examples/)

install(TARGETS morvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/doc/morvel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The users' README, not the developers' one at the root of the sources.
install(FILES ${CMAKE_SOURCE_DIR}/doc/README.user DESTINATION ${CMAKE_INSTALL_DOCDIR}
  RENAME README)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${MORVEL_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# Where Debian's bash-completion looks for a command's completion when it is first needed.
install(FILES ${CMAKE_SOURCE_DIR}/completion/morvel.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME morvel)

set(MORVEL_MAINTAINER "MORVEL maintainers <maintainers@users.noreply.c-seed-dda32a40.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The staging script strips the binary as Debian does (symbols, .comment and .note).
set(CPACK_MORVEL_STRIP ${CMAKE_STRIP})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print TELSO! outline files as formatted documents")
# The summary is the synopsis line; packaging/description the extended description under it.
file(READ ${CMAKE_SOURCE_DIR}/packaging/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MORVEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups is loaded with dlopen, and only when a CUPS printer is used.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcups2)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian's layout inside the staged tree: the binary stripped, the manual page gzipped, the
# changelog beside the docs.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/stage.cmake)
include(CPack)
