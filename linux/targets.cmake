# The Linux program (native builds only): the desktops' wallpaper interfaces
# and the command-line program lumaterra on them.
include(${CMAKE_CURRENT_LIST_DIR}/desktop/targets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cli/targets.cmake)
