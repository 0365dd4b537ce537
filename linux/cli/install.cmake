# Installing the Linux program (cmake --install, or scripts/install): the
# program in bin/, its program folder (maps, cloud data, city files) in
# share/lumaterra/, and there the install record that names that folder, so
# that the program runs from anywhere without folder options. The program
# folder's files come from build/data/program (scripts/fetch-data), or from
# the folder that LUMATERRA_PROGRAM_DATA names when the install runs.
install(TARGETS lumaterra RUNTIME DESTINATION bin)
install(CODE "
    set(source \"\$ENV{LUMATERRA_PROGRAM_DATA}\")
    if(NOT source)
        set(source \"${CMAKE_SOURCE_DIR}/build/data/program\")
    endif()
    if(NOT EXISTS \"\${source}/Cities.txt\")
        message(FATAL_ERROR \"no program data in \${source}: run scripts/fetch-data first\")
    endif()
    set(folder \"\${CMAKE_INSTALL_PREFIX}/share/lumaterra\")
    file(INSTALL \"\${source}/\" DESTINATION \"\${folder}\" PATTERN \"Lumaterra.rec\" EXCLUDE)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${folder}/Lumaterra.rec\")
    execute_process(COMMAND \"$<TARGET_FILE:install_record>\" --program-folder \"\${folder}\"
                            --out \"\$ENV{DESTDIR}\${folder}/Lumaterra.rec\" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR \"the install record cannot be written\")
    endif()
")
