#ifndef ORVEL_CORE_DOM_IMPLEMENTATION_IMPL_H
#define ORVEL_CORE_DOM_IMPLEMENTATION_IMPL_H

#include "core/dom_string.h"

class OrvelView;

namespace DOM {

class CSSStyleSheetImpl;
class DocumentImpl;
class DocumentTypeImpl;
class HTMLDocumentImpl;
class XMLDocumentImpl;

// The check of a qualified name against a namespace URI shared by every namespace-aware
// creation. On failure the code (when given) gets 5 or 14; on success the colon position
// (when asked) gets the index of the first ':' or -1.
bool validateNameAndNamespace(const DOMString& qualifiedName, const DOMString& namespaceURI, int* colonPosition,
    bool nullNameAllowed, bool emptyNameAllowed, int* exceptionCode);

// The DOM implementation object: the feature table, and documents and document types that do
// not belong to an existing document. It belongs to the document that made it; its count
// only serves that document and the document types made from it.
class DOMImplementationImpl {
public:
    DOMImplementationImpl() = default;
    DOMImplementationImpl(const DOMImplementationImpl&) = delete;
    DOMImplementationImpl& operator=(const DOMImplementationImpl&) = delete;

    void ref() { ++m_refCount; }
    void deref()
    {
        if (--m_refCount <= 0)
            delete this;
    }
    int refCount() const { return m_refCount; }

    bool hasFeature(const DOMString& feature, const DOMString& version) const;
    DocumentTypeImpl* createDocumentType(
        const DOMString& qualifiedName, const DOMString& publicId, const DOMString& systemId, int& exceptionCode);
    DocumentImpl* createDocument(const DOMString& namespaceURI, const DOMString& qualifiedName,
        DocumentTypeImpl* doctype, OrvelView* view, int& exceptionCode);
    // A sheet of no document and no location, with the title and the media parsed from the text.
    CSSStyleSheetImpl* createCSSStyleSheet(const DOMString& title, const DOMString& media);
    // An HTML document, open, with a head holding the title and a body.
    DocumentImpl* createHTMLDocument(const DOMString& title);

    // Null, with a critical message naming the requirement, while the process has no
    // QGuiApplication; createDocument then fails with NOT_SUPPORTED_ERR (9).
    static DocumentImpl* createDocumentForView(OrvelView* view);
    static DocumentImpl* createXMLDocumentForView(OrvelView* view);
    static DocumentImpl* createHTMLDocumentForView(OrvelView* view);

    // The document whose scripts make documents here; they inherit its origin.
    void setCreator(DocumentImpl* document) { m_creator = document; }

private:
    ~DOMImplementationImpl() = default;

    int m_refCount = 0;
    DocumentImpl* m_creator = nullptr;
};

} // namespace DOM

#endif
