# The installed layout, under any prefix:
#
#   lib/quindorra/                 the bundle: quindorra, quindorra-banner, the
#                                  movie, META-INF/application.xml, the window's icon
#   bin/quindorra                  a relative symbolic link to the program in the
#                                  bundle, which finds the bundle as its own folder
#   share/applications/, share/metainfo/, share/icons/hicolor/, share/man/man6/
#
# The targets are installed by name, wherever their sources live.

set(QUINDORRA_INSTALL_BUNDLE_DIR "lib/quindorra" CACHE STRING
    "Where the program, its page program and the movie are installed, under the prefix")

install(TARGETS quindorra quindorra-banner DESTINATION ${QUINDORRA_INSTALL_BUNDLE_DIR})
install(FILES ${QUINDORRA_BUNDLE_DIR}/quindorra.swf ${QUINDORRA_BUNDLE_DIR}/icon.png
    DESTINATION ${QUINDORRA_INSTALL_BUNDLE_DIR})
install(FILES ${QUINDORRA_BUNDLE_DIR}/META-INF/application.xml
    DESTINATION ${QUINDORRA_INSTALL_BUNDLE_DIR}/META-INF)

# Relative, so the installed tree can be moved or staged (DESTDIR) as a whole.
file(RELATIVE_PATH quindorra_link_target
    /${CMAKE_INSTALL_BINDIR} /${QUINDORRA_INSTALL_BUNDLE_DIR}/quindorra)
install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quindorra\")
    message(STATUS \"Installing: \${link} -> ${quindorra_link_target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ${quindorra_link_target} \"\${link}\" SYMBOLIC)
")

install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/${QUINDORRA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUINDORRA_DESKTOP_DIR}/${QUINDORRA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${QUINDORRA_DESKTOP_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${QUINDORRA_DESKTOP_DIR}/quindorra.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
