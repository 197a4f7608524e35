# Run by CPack on its staging tree before it builds the package: a Debian package carries
# its manual pages compressed with gzip at the highest level and without a time stamp, so
# that the same pages give the same package.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man[1-9]/*.[1-9]")
foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9 -n -f "${page}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot compress the manual page ${page}")
    endif()
endforeach()
