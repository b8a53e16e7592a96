# CMake toolchain file: cross-compiles for IBM Z Linux (s390x, big-endian) with Debian's
# g++-s390x-linux-gnu.
set(cross_triplet s390x-linux-gnu)
set(cross_processor s390x)
set(cross_debian_architecture s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
