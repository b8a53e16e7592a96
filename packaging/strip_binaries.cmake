# Run by CPack on the staged files before it makes the package: strips the programs as Debian's
# dh_strip does, which also drops the .comment and .note sections that only name the compiler.
file(GLOB_RECURSE staged_files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER staged_files INCLUDE REGEX "/bin/[^/]+$")
if(NOT staged_files)
    message(FATAL_ERROR "no program found to strip in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS staged_files)
    execute_process(
        COMMAND ${CPACK_COMPOUND_STRIP} --remove-section=.comment --remove-section=.note ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
