#pragma once

#include <typeinfo>

/// Where the C++ exception `object` of type `type`, still alive, was thrown: the return address of
/// the throw in the code that threw it, whatever module that code lies in. nullptr when it is not
/// known: it was made without a throw (std::make_exception_ptr), or thrown past the process's
/// __cxa_throw. Without `object`, the type alone picks the last one thrown.
const void *throwSite(const void *object, const std::type_info &type);
