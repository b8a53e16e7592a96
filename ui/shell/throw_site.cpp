#include "throw_site.h"

#ifdef _WIN32

// A Windows module calls the C++ run time's throw through its own import of it, bound when the
// module is linked: no definition here could take it over for the libraries, so no throw site is
// noted and the failure boxes name none.
const void *throwSite(const void *, const std::type_info &)
{
    return nullptr;
}

#else

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace {

/// An exception thrown through __cxa_throw below and not destroyed yet.
struct LiveThrow
{
    void *object = nullptr;
    const std::type_info *type = nullptr;
    void (*destroy)(void *) = nullptr;
    const void *site = nullptr;
    unsigned long long serial = 0;
};

/// Few exceptions live at once; a throw that finds no free place is not noted.
LiveThrow liveThrows[32];
unsigned long long lastSerial = 0;
std::atomic_flag tableBusy = ATOMIC_FLAG_INIT;

/// Holds the table while it lives. It spins rather than waits on a mutex, which may throw.
class TableLock
{
public:
    TableLock()
    {
        while (tableBusy.test_and_set(std::memory_order_acquire)) { }
    }
    ~TableLock() { tableBusy.clear(std::memory_order_release); }
};

/// Stands in for a noted exception's destructor: forgets the exception, so that a later one made
/// at the same address is not taken for it, then destroys it.
void forgetThrow(void *object)
{
    void (*destroy)(void *) = nullptr;
    {
        TableLock lock;
        for (LiveThrow &entry : liveThrows) {
            if (entry.object == object) {
                destroy = entry.destroy;
                entry = {};
                break;
            }
        }
    }
    if (destroy)
        destroy(object);
}

using CxaThrow = void (*)(void *, std::type_info *, void (*)(void *));

} // namespace

// The C++ run time's throw, taken over for the whole process: the program exports it, so every
// library whose throws are bound at run time comes here too, a preloaded one included. It notes
// where the throw came from and hands over to the next definition, the run time's own (or that
// of a sanitizer, which takes it over in turn). No exception is thrown in this file: a throw
// expression would declare __cxa_throw differently.
extern "C" [[noreturn]] void __cxa_throw(
    void *object, std::type_info *type, void (*destroy)(void *))
{
    const void *site = __builtin_return_address(0);
    void (*destroyedBy)(void *) = destroy;
    {
        TableLock lock;
        for (LiveThrow &entry : liveThrows) {
            if (!entry.object) {
                entry = { object, type, destroy, site, ++lastSerial };
                destroyedBy = forgetThrow;
                break;
            }
        }
    }
    static const auto next = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!next)
        std::abort();
    next(object, type, destroyedBy);
    std::abort(); // the run time's throw never returns
}

const void *throwSite(const void *object, const std::type_info &type)
{
    TableLock lock;
    const LiveThrow *found = nullptr;
    for (const LiveThrow &entry : liveThrows) {
        if (entry.object && *entry.type == type && (!object || entry.object == object)
            && (!found || entry.serial > found->serial))
            found = &entry;
    }
    return found ? found->site : nullptr;
}

#endif
