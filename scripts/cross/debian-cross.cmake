# What the Linux cross toolchain files share: set cross_triplet (the GNU triplet of Debian's
# g++-TRIPLET package), cross_processor and cross_debian_architecture, then include this file.
#
# The compilers come with their own C library in /usr/TRIPLET. Libraries of the target that Debian
# installs side by side with the host's (multiarch: qt6-base-dev:arm64 and so on) lie in
# /usr/lib/TRIPLET, found through CMAKE_LIBRARY_ARCHITECTURE. Qt's moc, rcc and uic are the host's:
# the target's Qt names them in /usr/lib/qt6/libexec, where the host's qt6-base-dev-tools
# (Multi-Arch: foreign) puts them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})
set(CMAKE_LIBRARY_ARCHITECTURE ${cross_triplet})

set(CMAKE_C_COMPILER ${cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
set(CMAKE_AR ${cross_triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${cross_triplet}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${cross_triplet}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under QEMU's user-mode emulator; -L names where it finds the target's dynamic
# loader and the cross compiler's C and C++ libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${cross_processor} -L /usr/${cross_triplet})

# The Debian package's Architecture field: dpkg --print-architecture would name the host's.
set(COMPOUND_DEBIAN_ARCHITECTURE ${cross_debian_architecture} CACHE STRING
    "Debian architecture of the package")
