# The Linux program (native builds only): the desktops' wallpaper interfaces
# and the command-line program lumaterra on them, and the settings window.
include(${CMAKE_CURRENT_LIST_DIR}/desktop/targets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cli/targets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/settings-app/targets.cmake)
