#ifndef ORVEL_DOM_API_DOM_EXCEPTION_H
#define ORVEL_DOM_API_DOM_EXCEPTION_H

#include "core/dom_string.h"

namespace DOM {

// The exceptions of the public interface. Inside the engine failures are integer codes in one
// space (DOM below 100, CSS from 1000, range from 2000, event from 3000, XPath from 4000);
// the handles subtract the base of their family and throw one of these by value.

class ORVEL_EXPORT DOMException {
public:
    enum ExceptionCode {
        INDEX_SIZE_ERR = 1,
        DOMSTRING_SIZE_ERR = 2,
        HIERARCHY_REQUEST_ERR = 3,
        WRONG_DOCUMENT_ERR = 4,
        INVALID_CHARACTER_ERR = 5,
        NO_DATA_ALLOWED_ERR = 6,
        NO_MODIFICATION_ALLOWED_ERR = 7,
        NOT_FOUND_ERR = 8,
        NOT_SUPPORTED_ERR = 9,
        INUSE_ATTRIBUTE_ERR = 10,
        INVALID_STATE_ERR = 11,
        SYNTAX_ERR = 12,
        INVALID_MODIFICATION_ERR = 13,
        NAMESPACE_ERR = 14,
        INVALID_ACCESS_ERR = 15,
        VALIDATION_ERR = 16,
        TYPE_MISMATCH_ERR = 17,
        SECURITY_ERR = 18,
        NETWORK_ERR = 19,
        ABORT_ERR = 20,
        URL_MISMATCH_ERR = 21,
        QUOTA_EXCEEDED_ERR = 22,
        TIMEOUT_ERR = 23,
        NOT_READABLE_ERR = 24,
        DATA_CLONE_ERR = 25,
        ENCODING_ERR = 26,
    };

    DOMException(unsigned short errorCode)
        : code(errorCode)
    {
    }
    DOMException(const DOMException& other) = default;
    DOMException& operator=(const DOMException& other) = default;
    virtual ~DOMException();

    DOMString codeAsString() const;
    static DOMString codeAsString(int code);
    // Every code below 100, negative ones included.
    static bool isDOMExceptionCode(int exceptioncode) { return exceptioncode < 100; }

    unsigned short code;
};

class ORVEL_EXPORT CSSException {
public:
    enum ExceptionCode { SYNTAX_ERR = 0, INVALID_MODIFICATION_ERR = 1 };
    enum { _EXCEPTION_OFFSET = 1000, _EXCEPTION_MAX = 1999 };

    CSSException(unsigned short errorCode)
        : code(errorCode)
    {
    }
    CSSException(const CSSException& other) = default;
    CSSException& operator=(const CSSException& other) = default;
    virtual ~CSSException();

    DOMString codeAsString() const;
    static DOMString codeAsString(int code);
    static bool isCSSExceptionCode(int exceptioncode) { return unsigned(exceptioncode - _EXCEPTION_OFFSET) < 999u; }

    unsigned short code;
};

class ORVEL_EXPORT RangeException {
public:
    enum RangeExceptionCode { BAD_BOUNDARYPOINTS_ERR = 1, INVALID_NODE_TYPE_ERR = 2 };
    enum { _EXCEPTION_OFFSET = 2000, _EXCEPTION_MAX = 2999 };

    RangeException(unsigned short errorCode)
        : code(errorCode)
    {
    }
    RangeException(const RangeException& other) = default;
    RangeException& operator=(const RangeException& other) = default;
    virtual ~RangeException();

    DOMString codeAsString() const;
    static DOMString codeAsString(int code);
    static bool isRangeExceptionCode(int exceptioncode) { return unsigned(exceptioncode - _EXCEPTION_OFFSET) < 999u; }

    unsigned short code;
};

// Exported with its codes for the bindings; no handle throws it (event handles report with
// DOMException).
class ORVEL_EXPORT EventException {
public:
    enum EventExceptionCode { UNSPECIFIED_EVENT_TYPE_ERR = 0 };
    enum { _EXCEPTION_OFFSET = 3000, _EXCEPTION_MAX = 3999 };

    EventException(unsigned short code);
    EventException(const EventException& other);
    EventException& operator=(const EventException& other);
    virtual ~EventException();

    DOMString codeAsString() const;
    static DOMString codeAsString(int code);
    static bool isEventExceptionCode(int exceptioncode) { return unsigned(exceptioncode - _EXCEPTION_OFFSET) < 999u; }

    unsigned short code;
};

// Exported for the XPath subsystem, which builds its internal codes with toCode; no handle
// here throws it.
class ORVEL_EXPORT XPathException {
public:
    enum XPathExceptionCode { INVALID_EXPRESSION_ERR = 51, TYPE_ERR = 52 };
    enum { _EXCEPTION_OFFSET = 4000, _EXCEPTION_MAX = 4999 };

    XPathException(unsigned short errorCode)
        : code(errorCode)
    {
    }

    DOMString codeAsString() const;
    // Expects the public code, not the internal one.
    static DOMString codeAsString(int code);
    static int toCode(int xpathCode) { return xpathCode + _EXCEPTION_OFFSET; }
    static bool isXPathExceptionCode(int exceptioncode) { return unsigned(exceptioncode - _EXCEPTION_OFFSET) < 999u; }

    unsigned short code;
};

} // namespace DOM

#endif
