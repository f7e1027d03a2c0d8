#ifndef ORVEL_CORE_NEIGHBOURS_SVG_DOCUMENT_EXTENSIONS_H
#define ORVEL_CORE_NEIGHBOURS_SVG_DOCUMENT_EXTENSIONS_H

// The per-document state of SVG content. The SVG subsystem owns the class; until it lands it holds
// no more than the document it belongs to.

namespace DOM {
class DocumentImpl;
}

namespace Virel {

class SVGDocumentExtensions {
public:
    explicit SVGDocumentExtensions(DOM::DocumentImpl* document)
        : m_document(document)
    {
    }
    virtual ~SVGDocumentExtensions() = default;
    DOM::DocumentImpl* document() const { return m_document; }

private:
    DOM::DocumentImpl* m_document;
};

} // namespace Virel

#endif
