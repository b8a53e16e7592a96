# Builds the program as Debian builds its packages, with the hardening a program that reads user
# input and talks to a print spooler should have: fortified C library calls, a stack protector,
# format checks, a position-independent executable, and relocations resolved and made read-only
# at start-up (RELRO, BIND_NOW).
#
# The flags come from dpkg-buildflags with hardening=+all where it is installed, so they follow
# the distribution's own choices; elsewhere the same flags are set here. They are added to every
# build of this project on Linux (the sanitizer build included), and come before the build type's
# own flags, so -O3 of a Release build still wins over the -O2 in them.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE distribution_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
else()
    set(distribution_CPPFLAGS "-Wdate-time -D_FORTIFY_SOURCE=2")
    set(distribution_CXXFLAGS
        "-g -O2 -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -fstack-protector-strong -Wformat -Werror=format-security")
    set(distribution_LDFLAGS "-Wl,-z,relro -Wl,-z,now")
endif()

string(APPEND CMAKE_CXX_FLAGS " ${distribution_CPPFLAGS} ${distribution_CXXFLAGS}")
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${distribution_LDFLAGS}")
endforeach()
