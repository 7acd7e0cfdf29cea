# SPDX-License-Identifier: GPL-3.0-or-later
# Install-time script: puts the deployment file to be filled in where the installed
# program looks for it (core/InstallLayout), which depends on the prefix known only
# now (cmake --install --prefix): PREFIX/etc/domivox, /etc/domivox for /usr.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(folder /etc/domivox)
else()
  set(folder "${CMAKE_INSTALL_PREFIX}/etc/domivox")
endif()
file(INSTALL "${DOMIVOX_DEPLOYMENT_TEMPLATE}" DESTINATION "${folder}")
