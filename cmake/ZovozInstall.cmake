# Installation in the UOS application layout, below /opt/apps/com.nuvik.zovoz:
#   files/bin      the program, its launcher, the folder opener, deploy.ini
#   files/plugins  the whiteboard plug-in
#   files/lib      the capture module both of them open (camera/capturemodule.h)
#   entries/       desktop entry and icons (also placed in /usr/share for plain Debian)
#   info           the application description
# and a .deb built from it by CPack, with deploy.ini as a conffile: an upgrade keeps
# the administrator's copy.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "/" CACHE PATH "Install root" FORCE)
endif()

set(ZOVOZ_APPID com.nuvik.zovoz)
set(ZOVOZ_APP_ROOT opt/apps/${ZOVOZ_APPID})
set(ZOVOZ_BIN_DIR ${ZOVOZ_APP_ROOT}/files/bin)
set(exec_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS NuvikZovoz RUNTIME DESTINATION ${ZOVOZ_BIN_DIR})
install(TARGETS zovozcapture LIBRARY DESTINATION ${ZOVOZ_APP_ROOT}/files/lib)
if(TARGET RivododeroRidiv)
  install(TARGETS RivododeroRidiv LIBRARY DESTINATION ${ZOVOZ_APP_ROOT}/files/plugins)
endif()
install(PROGRAMS packaging/RunNuvikZovoz packaging/zovoz-install-update DESTINATION ${ZOVOZ_BIN_DIR})
install(FILES packaging/${ZOVOZ_APPID}.install-update.policy DESTINATION usr/share/polkit-1/actions)
install(PROGRAMS src/gallery/openXdgOpen.sh DESTINATION ${ZOVOZ_BIN_DIR} OPTIONAL)
install(FILES packaging/deploy.ini DESTINATION ${ZOVOZ_BIN_DIR})
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "/${ZOVOZ_BIN_DIR}/deploy.ini\n")
configure_file(packaging/${ZOVOZ_APPID}.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/${ZOVOZ_APPID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZOVOZ_APPID}.metainfo.xml DESTINATION usr/share/metainfo)

configure_file(packaging/info.in ${CMAKE_BINARY_DIR}/packaging/info @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/info DESTINATION ${ZOVOZ_APP_ROOT})
foreach(entries_root ${ZOVOZ_APP_ROOT}/entries usr/share)
  install(FILES packaging/${ZOVOZ_APPID}.desktop DESTINATION ${entries_root}/applications)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${entries_root}/icons OPTIONAL)
endforeach()
install(FILES packaging/copyright DESTINATION usr/share/doc/${ZOVOZ_APPID})
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
install(CODE "execute_process(COMMAND gzip -9nc \"${CMAKE_BINARY_DIR}/packaging/changelog\"
                              OUTPUT_FILE \"${CMAKE_BINARY_DIR}/packaging/changelog.gz\")")
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION usr/share/doc/${ZOVOZ_APPID})
install(FILES packaging/lintian-overrides DESTINATION usr/share/lintian/overrides RENAME ${ZOVOZ_APPID})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ZOVOZ_APPID})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_PACKAGE_CONTACT "Nuvik <zovoz-packages@nuvik.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Nuvik document camera program")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Shows the live picture of a USB document camera full-screen and lets a teacher
 annotate it with pen and eraser, turn, zoom and freeze it, take photos into a
 gallery, compare pictures side by side, export them as PNG and recognise text.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/conffiles)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "bash (>= 5.0), tar (>= 1.30), openssl, apt, pkexec | policykit-1, xdg-utils, coreutils (>= 8.30), libqt5multimedia5-plugins, qttranslations5-l10n, tesseract-ocr-chi-sim, tesseract-ocr-eng")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
