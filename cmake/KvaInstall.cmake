# Installing like a Linux desktop program, and the Debian package.
#   cmake --install build --prefix P
#     P/lib/kva-setup/     the program with everything that ships beside it
#     P/bin/kva-setup      a link to it (the program finds its files beside
#                          the real binary, /proc/self/exe, not the link)
#     P/share/applications, P/share/icons/hicolor, P/share/metainfo
#     P/bin/kva-setup-cli  the command-line companion (needs nothing beside it)
#     P/share/man/man1/kva-setup-cli.1.gz
#   cpack -G DEB --config build/CPackConfig.cmake
# Needs KVA_DISC_OUTPUTS (disc/) and the targets kva-setup, kva-setup-cli and kva-skingen.

set(KVA_APP_ID com.kva.SetupWizard)
set(KVA_INSTALL_DIR lib/kva-setup)
set(KVA_ICON_SIZES 16 22 24 32 48 64 128 256 CACHE INTERNAL "")
set(kva_dist ${CMAKE_CURRENT_LIST_DIR}/../dist/linux)
set(kva_staging ${CMAKE_BINARY_DIR}/dist)

install(TARGETS kva-setup RUNTIME DESTINATION ${KVA_INSTALL_DIR})
foreach(file IN LISTS KVA_DISC_OUTPUTS)
  file(RELATIVE_PATH relative ${KVA_BIN_DIR} ${file})
  get_filename_component(folder ${relative} DIRECTORY)
  install(FILES ${file} DESTINATION ${KVA_INSTALL_DIR}/${folder})
endforeach()

# A relative link, so that the tree works under any prefix and DESTDIR.
file(MAKE_DIRECTORY ${kva_staging}/bin)
file(CREATE_LINK ../${KVA_INSTALL_DIR}/kva-setup ${kva_staging}/bin/kva-setup SYMBOLIC)
install(FILES ${kva_staging}/bin/kva-setup DESTINATION bin)

install(TARGETS kva-setup-cli RUNTIME DESTINATION bin)
# Man pages go compressed; -n keeps the archive the same from build to build.
find_program(KVA_GZIP gzip REQUIRED)
set(kva_cli_man ${kva_staging}/kva-setup-cli.1.gz)
add_custom_command(OUTPUT ${kva_cli_man}
  COMMAND ${CMAKE_COMMAND} -E copy ${kva_dist}/kva-setup-cli.1 ${kva_staging}/kva-setup-cli.1
  COMMAND ${KVA_GZIP} -9nf ${kva_staging}/kva-setup-cli.1
  DEPENDS ${kva_dist}/kva-setup-cli.1
  COMMENT "Man page of kva-setup-cli"
  VERBATIM)
add_custom_target(kva_cli_man ALL DEPENDS ${kva_cli_man})
install(FILES ${kva_cli_man} DESTINATION share/man/man1)

install(FILES ${kva_dist}/${KVA_APP_ID}.desktop DESTINATION share/applications)
# Debian's place for the licence terms of every package.
install(FILES ${kva_dist}/copyright DESTINATION share/doc/kva-setup)
configure_file(${kva_dist}/${KVA_APP_ID}.metainfo.xml ${kva_staging}/${KVA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${kva_staging}/${KVA_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The menu icon, drawn by the skin generator in the sizes menus use.
set(kva_icons)
foreach(size IN LISTS KVA_ICON_SIZES)
  set(icon ${kva_staging}/icons/${size}/${KVA_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kva_staging}/icons/${size}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kva-skingen> --icon ${size} ${icon}
    DEPENDS kva-skingen
    COMMENT "Menu icon ${size}x${size}")
  list(APPEND kva_icons ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(kva_icons ALL DEPENDS ${kva_icons})

# The Debian package: runtime dependencies from dpkg-shlibdeps, plus the
# programs the wizard starts (ip, xdg-open) and Qt's display plugins.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kva-setup)
set(CPACK_PACKAGE_VENDOR KVA)
set(CPACK_PACKAGE_CONTACT "KVA support <support@kva.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Setup Wizard of the KVA-410BRX wireless device")
set(CPACK_PACKAGE_DESCRIPTION
  "Finds a KVA-410BRX on the local network, logs in and sets its mode, IP address and wireless network, runs Wi-Fi Protected Setup and shows a site survey. kva-setup-cli does the same from a terminal or a script, without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, iproute2, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${kva_dist}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
