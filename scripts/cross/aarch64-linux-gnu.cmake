# CMake toolchain file: cross-compiles for 64-bit ARM Linux (little-endian) with Debian's
# g++-aarch64-linux-gnu.
set(cross_triplet aarch64-linux-gnu)
set(cross_processor aarch64)
set(cross_debian_architecture arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
