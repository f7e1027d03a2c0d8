#include "dom-api/dom_exception.h"

namespace DOM {

namespace {

const char unknownCode[] = "(unknown exception code)";

const char* const domExceptionNames[] = {
    "INDEX_SIZE_ERR",
    "DOMSTRING_SIZE_ERR",
    "HIERARCHY_REQUEST_ERR",
    "WRONG_DOCUMENT_ERR",
    "INVALID_CHARACTER_ERR",
    "NO_DATA_ALLOWED_ERR",
    "NO_MODIFICATION_ALLOWED_ERR",
    "NOT_FOUND_ERR",
    "NOT_SUPPORTED_ERR",
    "INUSE_ATTRIBUTE_ERR",
    "INVALID_STATE_ERR",
    "SYNTAX_ERR",
    "INVALID_MODIFICATION_ERR",
    "NAMESPACE_ERR",
    "INVALID_ACCESS_ERR",
    "VALIDATION_ERR",
    "TYPE_MISMATCH_ERR",
    "SECURITY_ERR",
    "NETWORK_ERR",
    "ABORT_ERR",
    "URL_MISMATCH_ERR",
    "QUOTA_EXCEEDED_ERR",
    "TIMEOUT_ERR",
    "NOT_READABLE_ERR",
    "DATA_CLONE_ERR",
    "ENCODING_ERR",
};

} // namespace

DOMException::~DOMException() = default;

DOMString DOMException::codeAsString() const
{
    return codeAsString(code);
}

DOMString DOMException::codeAsString(int code)
{
    const unsigned index = unsigned(code) - 1;
    if (index < sizeof(domExceptionNames) / sizeof(domExceptionNames[0]))
        return DOMString(domExceptionNames[index]);
    return DOMString(unknownCode);
}

CSSException::~CSSException() = default;

DOMString CSSException::codeAsString() const
{
    return codeAsString(code);
}

DOMString CSSException::codeAsString(int code)
{
    switch (code) {
    case SYNTAX_ERR:
        return DOMString("SYNTAX_ERR");
    case INVALID_MODIFICATION_ERR:
        return DOMString("INVALID_MODIFICATION_ERR");
    default:
        return DOMString(unknownCode);
    }
}

RangeException::~RangeException() = default;

DOMString RangeException::codeAsString() const
{
    return codeAsString(code);
}

DOMString RangeException::codeAsString(int code)
{
    switch (code) {
    case BAD_BOUNDARYPOINTS_ERR:
        return DOMString("BAD_BOUNDARYPOINTS_ERR");
    case INVALID_NODE_TYPE_ERR:
        return DOMString("INVALID_NODE_TYPE_ERR");
    default:
        return DOMString(unknownCode);
    }
}

EventException::EventException(unsigned short code)
    : code(code)
{
}

EventException::EventException(const EventException& other)
    : code(other.code)
{
}

EventException& EventException::operator=(const EventException& other)
{
    code = other.code;
    return *this;
}

EventException::~EventException() = default;

DOMString EventException::codeAsString() const
{
    return codeAsString(code);
}

DOMString EventException::codeAsString(int code)
{
    if (code == UNSPECIFIED_EVENT_TYPE_ERR)
        return DOMString("UNSPECIFIED_EVENT_TYPE_ERR");
    return DOMString(unknownCode);
}

DOMString XPathException::codeAsString() const
{
    return codeAsString(code);
}

DOMString XPathException::codeAsString(int code)
{
    switch (code) {
    case INVALID_EXPRESSION_ERR:
        return DOMString("INVALID_EXPRESSION_ERR");
    case TYPE_ERR:
        return DOMString("TYPE_ERR");
    default:
        return DOMString(unknownCode);
    }
}

} // namespace DOM
