#ifndef ORVEL_CORE_RANGE_IMPL_H
#define ORVEL_CORE_RANGE_IMPL_H

#include "core/dom_string.h"
#include "core/shared.h"

namespace DOM {

class DocumentFragmentImpl;
class DocumentImpl;
class NodeImpl;

// A DOM range: two boundary points (container, offset) in one document. Ranges are not told
// of tree mutations: they keep their containers alive and their offsets as they were.
// Codes from 2000 on are range exceptions (2001 bad boundary points, 2002 invalid node type).
class RangeImpl : public orvel::Shared<RangeImpl> {
public:
    enum CompareHow { StartToStart = 0, StartToEnd = 1, EndToEnd = 2, EndToStart = 3 };
    enum TransferAction { Delete = 0, Extract = 1, Clone = 2 };

    // Collapsed at the start of the document node.
    explicit RangeImpl(DocumentImpl* document);
    // Stores the points as given, unchecked.
    RangeImpl(
        DocumentImpl* document, NodeImpl* startContainer, long startOffset, NodeImpl* endContainer, long endOffset);
    ~RangeImpl();

    NodeImpl* startContainer(int& exceptionCode) const;
    long startOffset(int& exceptionCode) const;
    NodeImpl* endContainer(int& exceptionCode) const;
    long endOffset(int& exceptionCode) const;
    bool collapsed(int& exceptionCode) const;
    NodeImpl* commonAncestorContainer(int& exceptionCode) const;
    bool boundaryPointsValid() const;
    bool isDetached() const { return m_detached; }
    DocumentImpl* ownerDocument() const { return m_document; }

    void setStart(NodeImpl* node, long offset, int& exceptionCode);
    void setEnd(NodeImpl* node, long offset, int& exceptionCode);
    void setStartBefore(NodeImpl* node, int& exceptionCode);
    void setStartAfter(NodeImpl* node, int& exceptionCode);
    void setEndBefore(NodeImpl* node, int& exceptionCode);
    void setEndAfter(NodeImpl* node, int& exceptionCode);
    void collapse(bool toStart, int& exceptionCode);
    void selectNode(NodeImpl* node, int& exceptionCode);
    void selectNodeContents(NodeImpl* node, int& exceptionCode);

    short compareBoundaryPoints(int how, const RangeImpl* source, int& exceptionCode) const;
    // -1 when point A lies before point B, 0 when equal, 1 when after.
    static short comparePoints(NodeImpl* containerA, long offsetA, NodeImpl* containerB, long offsetB);

    DOMString toString(int& exceptionCode) const;
    // A new range with the same points, with count 0.
    RangeImpl* cloneRange(int& exceptionCode) const;
    void detach(int& exceptionCode);

    // The contents as a stand-alone XHTML document, with the elements the range cuts
    // through reopened and the formatting, list and table context around it.
    DOMString toHTML(int& exceptionCode) const;
    // The markup parsed as HTML in the context of the start container (the document element when
    // the range starts at the document), which must be an HTML element: code 9 otherwise, or when
    // the parse is refused. The fragment comes back referenced once, for the caller.
    DocumentFragmentImpl* createContextualFragment(const DOMString& markup, int& exceptionCode) const;

    // Content operations. Fragments come back with count 0, owned by the caller.
    void deleteContents(int& exceptionCode);
    DocumentFragmentImpl* extractContents(int& exceptionCode);
    DocumentFragmentImpl* cloneContents(int& exceptionCode);
    void insertNode(NodeImpl* node, int& exceptionCode);
    void surroundContents(NodeImpl* newParent, int& exceptionCode);
    void checkContentsRemovable(int& exceptionCode) const;
    DocumentFragmentImpl* transferContents(int action, int& exceptionCode);

    // A node's length for offsets: characters or children.
    static long nodeLength(const NodeImpl* node);

private:
    void checkNodeWOffset(NodeImpl* node, long offset, int& exceptionCode) const;
    bool acceptsBoundary(NodeImpl* node, long offset, int& exceptionCode) const;
    void checkNodeBA(NodeImpl* node, int& exceptionCode) const;
    void setStartContainer(NodeImpl* node);
    void setEndContainer(NodeImpl* node);

    DocumentImpl* m_document;
    NodeImpl* m_startContainer = nullptr;
    long m_startOffset = 0;
    NodeImpl* m_endContainer = nullptr;
    long m_endOffset = 0;
    bool m_detached = false;
};

} // namespace DOM

#endif
