# Install-time script: writes the desktop entry into DOMIVOX_ENTRY_FOLDER (absolute,
# or relative to the install prefix), naming the installed DOMIVOX_PROGRAM (relative
# to the prefix) by its absolute path, which is known only now (cmake --install --prefix).
# The icon is the theme's: desktops find it where they find the entry.
set(DOMIVOX_EXEC "${CMAKE_INSTALL_PREFIX}/${DOMIVOX_PROGRAM}")
if(NOT IS_ABSOLUTE "${DOMIVOX_ENTRY_FOLDER}")
  set(DOMIVOX_ENTRY_FOLDER "${CMAKE_INSTALL_PREFIX}/${DOMIVOX_ENTRY_FOLDER}")
endif()
set(entry "$ENV{DESTDIR}${DOMIVOX_ENTRY_FOLDER}/domivox.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${DOMIVOX_ENTRY_TEMPLATE}" "${entry}" @ONLY)
