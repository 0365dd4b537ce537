# Programs for a person to look at, not tests: the dialogs and controls with
# realistic pictures, left open or stepped through for screenshots, and the
# setup test's helper that presses F1 in the installed program.

# The main dialog with real maps, stepped through its views for screenshots.
add_executable(lumaterra_main_dialog_showcase ${CMAKE_SOURCE_DIR}/windows/showcase/main_dialog_showcase.cpp
               ${MAIN_RESOURCES})
target_include_directories(lumaterra_main_dialog_showcase PRIVATE ${CMAKE_SOURCE_DIR} ${ICON_FOLDER})
target_link_libraries(lumaterra_main_dialog_showcase PRIVATE lumaterra_app)
add_dependencies(lumaterra_main_dialog_showcase lumaterra_icons)

# The view option dialogs opened from the main dialog with real maps, before
# and after a change, for screenshots.
add_executable(lumaterra_view_dialogs_in_program ${CMAKE_SOURCE_DIR}/windows/showcase/view_dialogs_in_program.cpp
               ${MAIN_RESOURCES})
target_include_directories(lumaterra_view_dialogs_in_program PRIVATE ${CMAKE_SOURCE_DIR} ${ICON_FOLDER})
target_link_libraries(lumaterra_view_dialogs_in_program PRIVATE lumaterra_app)
add_dependencies(lumaterra_view_dialogs_in_program lumaterra_icons)

# The controls' test dialog of the ui tests with realistic pictures, left open
# for a given number of seconds so that a person (or a screenshot) can look at it.
add_executable(lumaterra_ui_showcase ${CMAKE_SOURCE_DIR}/windows/showcase/ui_controls_showcase.cpp ${UI_TEST_SUPPORT})
target_link_libraries(lumaterra_ui_showcase PRIVATE lumaterra_ui)

# The Camera path, Preset, Additional Maps and Cities dialogs with real data,
# stage by stage for screenshots.
add_executable(lumaterra_path_dialogs_showcase ${CMAKE_SOURCE_DIR}/windows/showcase/path_dialogs_showcase.cpp
               ${CMAKE_SOURCE_DIR}/windows/resources/path_dialogs.rc)
target_link_libraries(lumaterra_path_dialogs_showcase PRIVATE lumaterra_app GTest::gtest)

# The view option dialogs one at a time, before and after a scripted change,
# for screenshots.
add_executable(lumaterra_view_dialogs_showcase ${CMAKE_SOURCE_DIR}/windows/showcase/view_dialogs_showcase.cpp
               ${CMAKE_SOURCE_DIR}/windows/resources/view_dialogs.rc)
target_link_libraries(lumaterra_view_dialogs_showcase PRIVATE lumaterra_ui)

# Presses F1 in the installed program's main dialog (tests/windows/installer/setup_test.sh).
add_executable(lumaterra_press_f1 ${CMAKE_SOURCE_DIR}/windows/showcase/press_f1.cpp)
target_link_libraries(lumaterra_press_f1 PRIVATE user32)

# Goes through the setup's pages as a user does, and tells whether the
# program shows its main dialog (tests/windows/installer/setup_test.sh).
add_executable(lumaterra_setup_pages ${CMAKE_SOURCE_DIR}/windows/showcase/setup_pages.cpp)
target_link_libraries(lumaterra_setup_pages PRIVATE user32)
