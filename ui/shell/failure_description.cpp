/*
 * Turns a caught exception into displayable text by rethrowing it and letting the catch clauses
 * sort it. One helper does this and also hands back any nested exception, so a single failure can
 * be described or the chain followed inwards. The exception pointer passed in must not be null.
 */
#include "failure_description.h"

#include "exceptions.h"
#include "throw_site.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

QString demangled(const char *mangledName)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), &std::free);
    // When demangling fails, name is null and the mangled name is used.
    return QString::fromLatin1(status == 0 ? name.get() : mangledName);
}

template<typename Failure> std::exception_ptr wrappedBy(const Failure &failure)
{
    const auto *nested = dynamic_cast<const std::nested_exception *>(&failure);
    return nested ? nested->nested_ptr() : nullptr;
}

/// Describes the failure and tells the one it wraps, if any.
FailureDescription describe(const std::exception_ptr &failure, std::exception_ptr &wrapped)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception &exception) {
        wrapped = wrappedBy(exception);
        return { QString::fromLatin1(exception.className()),
            QString::fromStdU16String(exception.message()), exception.raisedAt() };
    } catch (const std::exception &exception) {
        wrapped = wrappedBy(exception);
        // The thrown object is the most derived one, whose address the throw noted.
        return { demangled(typeid(exception).name()), QString::fromUtf8(exception.what()),
            throwSite(dynamic_cast<const void *>(&exception), typeid(exception)) };
    } catch (...) {
        wrapped = nullptr;
        // A thrown int lands here and is described as "int" with an empty message.
        const std::type_info &type = *abi::__cxa_current_exception_type();
        return { demangled(type.name()), QString(), throwSite(nullptr, type) };
    }
}

} // namespace

FailureDescription describeFailure(const std::exception_ptr &failure)
{
    std::exception_ptr wrapped;
    return describe(failure, wrapped);
}

QString innermostMessage(const std::exception_ptr &failure)
{
    std::exception_ptr wrapped;
    const QString ownMessage = describe(failure, wrapped).message;
    QString innermost;
    // The copy keeps the input apart from wrapped, which describe overwrites. If A wraps B and B
    // wraps C, C's message remains; were it empty, A's is returned, not B's.
    while (wrapped)
        innermost = describe(std::exception_ptr(wrapped), wrapped).message;
    return innermost.isEmpty() ? ownMessage : innermost;
}
