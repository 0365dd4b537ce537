# The Windows programs (mingw-w64 only): the dialog helpers and controls, the
# desktop integration, the application core with Lumaterra.exe, the
# screen-saver module Lumaterra.scr, and the programs for a person to look at.
# Each part's fragment defines its tests under Wine too.
include(${CMAKE_CURRENT_LIST_DIR}/ui/targets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/desktop/targets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/core/targets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/screensaver/targets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/showcase/targets.cmake)
