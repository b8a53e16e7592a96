#pragma once

#include <string>
#include <utility>

// The failures of the calculator. Each carries one message text (UTF-16, like every text of the
// program) and knows its class name, which the start-up failure box shows.
//
//   Exception
//   ├── EExternal
//   │   └── EMathError ── EInvalidOp, EZeroDivide, EOverflow, EUnderflow
//   ├── EConvertError
//   └── EInOutError

/// Root of every failure of the program.
class Exception {
public:
    /// Never inlined, so that its return address lies in the code that raises the failure.
    [[gnu::noinline]] explicit Exception(std::u16string message)
        : message_(std::move(message)), raisedAt_(__builtin_return_address(0))
    {
    }
    virtual ~Exception() = default;

    /// The text shown to the user.
    const std::u16string &message() const { return message_; }
    /// The class name, as the start-up failure box shows it.
    virtual const char *className() const { return "Exception"; }
    /// An address in the code that raised the failure, as the start-up failure box shows it.
    const void *raisedAt() const { return raisedAt_; }

private:
    std::u16string message_;
    const void *raisedAt_;
};

class EExternal : public Exception {
public:
    using Exception::Exception;
    const char *className() const override { return "EExternal"; }
};

/// A floating-point fault met by the arithmetic.
class EMathError : public EExternal {
public:
    using EExternal::EExternal;
    const char *className() const override { return "EMathError"; }
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError(u"Invalid floating point operation") { }
    const char *className() const override { return "EInvalidOp"; }
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError(u"Floating point division by zero") { }
    const char *className() const override { return "EZeroDivide"; }
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError(u"Floating point overflow") { }
    const char *className() const override { return "EOverflow"; }
};

class EUnderflow : public EMathError {
public:
    EUnderflow() : EMathError(u"Floating point underflow") { }
    const char *className() const override { return "EUnderflow"; }
};

/// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char *className() const override { return "EConvertError"; }
};

/// A device step that reported a non-zero result: "I/O error %d".
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode)
        : Exception(u"I/O error " + asUtf16(std::to_string(errorCode))), errorCode_(errorCode)
    {
    }
    int errorCode() const { return errorCode_; }
    const char *className() const override { return "EInOutError"; }

private:
    static std::u16string asUtf16(const std::string &ascii) { return { ascii.begin(), ascii.end() }; }
    int errorCode_;
};
