# Install-time script: writes the desktop entry into DOMIVOX_ENTRY_FOLDER (absolute,
# or relative to the install prefix), naming the installed program and icon by their
# absolute paths, which are known only now (cmake --install --prefix).
set(DOMIVOX_EXEC "${CMAKE_INSTALL_PREFIX}/domivox")
set(DOMIVOX_ICON "${CMAKE_INSTALL_PREFIX}/share/pixmaps/domivox.png")
if(NOT IS_ABSOLUTE "${DOMIVOX_ENTRY_FOLDER}")
  set(DOMIVOX_ENTRY_FOLDER "${CMAKE_INSTALL_PREFIX}/${DOMIVOX_ENTRY_FOLDER}")
endif()
set(entry "$ENV{DESTDIR}${DOMIVOX_ENTRY_FOLDER}/domivox.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${DOMIVOX_ENTRY_TEMPLATE}" "${entry}" @ONLY)
