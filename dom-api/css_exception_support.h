#ifndef ORVEL_DOM_API_CSS_EXCEPTION_SUPPORT_H
#define ORVEL_DOM_API_CSS_EXCEPTION_SUPPORT_H

// Not part of the public interface.

namespace DOM {

// The style handles' translation of an engine code: 1000 and above become a CSSException
// with the CSS base taken off, any other non-zero code a DOMException unchanged.
void throwIfCSSFailed(int exceptionCode);

} // namespace DOM

#endif
