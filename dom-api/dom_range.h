#ifndef ORVEL_DOM_API_DOM_RANGE_H
#define ORVEL_DOM_API_DOM_RANGE_H

#include "dom-api/dom_node.h"

namespace DOM {

class Document;
class DocumentFragment;
class RangeImpl;

// A handle on a document range. The only handle family that throws RangeException: range
// codes (2000 on) arrive with the base taken off, every other code as a DOMException.
class ORVEL_EXPORT Range {
public:
    enum CompareHow { START_TO_START = 0, START_TO_END = 1, END_TO_END = 2, END_TO_START = 3 };

    Range()
        : impl(nullptr)
    {
    }
    // Collapsed at the start of the document; null for a null document.
    Range(const Document& rootContainer);
    Range(const Range& other);
    // The points as given, offsets unchecked; both containers must be nodes of one document.
    Range(const Node& startContainer, const long startOffset, const Node& endContainer, const long endOffset);
    Range(RangeImpl* impl);
    Range& operator=(const Range& other);
    ~Range();

    Node startContainer() const;
    long startOffset() const;
    Node endContainer() const;
    long endOffset() const;
    bool collapsed() const;
    Node commonAncestorContainer();
    void setStart(const Node& refNode, long offset);
    void setEnd(const Node& refNode, long offset);
    void setStartBefore(const Node& refNode);
    void setStartAfter(const Node& refNode);
    void setEndBefore(const Node& refNode);
    void setEndAfter(const Node& refNode);
    void collapse(bool toStart);
    void selectNode(const Node& refNode);
    void selectNodeContents(const Node& refNode);
    short compareBoundaryPoints(CompareHow how, const Range& sourceRange);
    bool boundaryPointsValid();
    void deleteContents();
    DocumentFragment extractContents();
    DocumentFragment cloneContents();
    void insertNode(const Node& newNode);
    void surroundContents(const Node& newParent);
    Range cloneRange();
    DOMString toString();
    DOMString toHTML();
    // The markup parsed as HTML in the context of the range's start.
    DocumentFragment createContextualFragment(const DOMString& html);
    void detach();
    bool isDetached() const;

    // Throws what the handle would throw for the internal code; returns for 0.
    void throwException(int exceptioncode) const;

    RangeImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    RangeImpl* range() const;

    RangeImpl* impl;
};

} // namespace DOM

#endif
