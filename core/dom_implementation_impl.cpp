/*
 * Creates documents, document types and style sheets that belong to no existing document, and
 * answers feature queries. createDocument and createDocumentType check their names before they
 * allocate anything, and report failure as a DOM exception code with a null result. Documents made
 * by createDocument and createHTMLDocument take the creator's origin when that has a scheme. They
 * are held by a temporary reference while they are filled and returned without it, so the caller
 * must take its own.
 */
#include "core/dom_implementation_impl.h"

#include "core/document_impl.h"
#include "core/document_type_impl.h"
#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "core/page_origin.h"
#include "core/xml_document_impl.h"
#include "core/xml_names.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_list_impl.h"
#include "html/html_document_impl.h"
#include "settings/orvel_logging.h"

#include <QGuiApplication>

namespace DOM {

namespace {

// Returns false so that a check can store its code and leave in one statement; the code pointer
// may be null.
bool fail(int* exceptionCode, int code)
{
    if (exceptionCode)
        *exceptionCode = code;
    return false;
}

// A document reaches the GUI layer from its first moment (the registry's cache makes pixmaps,
// style needs fonts), and Qt aborts the process when there is no GUI application object. A host
// that forgot it is told so, and gets no document instead of a dead process.
bool guiApplicationPresent()
{
    // The cast also fails for a plain QCoreApplication, which has no GUI layer.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    qCCritical(orvelLoggingCategory,
        "Orvel documents need a QGuiApplication (or a QApplication): create one "
        "before the first document. No document was made.");
    return false;
}

} // namespace

bool validateNameAndNamespace(const DOMString& qualifiedName, const DOMString& namespaceURI, int* colonPosition,
    bool nullNameAllowed, bool emptyNameAllowed, int* exceptionCode)
{
    // A null name has its own flag and fails with 14 when not allowed, whereas a non-null name
    // that is not valid fails with 5.
    if (qualifiedName.isNull()) {
        if (!nullNameAllowed)
            return fail(exceptionCode, 14);
    } else if (!isValidQualifiedName(qualifiedName)) {
        if (!(qualifiedName.isEmpty() && emptyNameAllowed))
            return fail(exceptionCode, 5);
    }

    // Comparing the colon's index with the prefix length picks out the exact prefix: "xml:lang"
    // has its colon at 3 and "xmlns:a" at 5, while "xmlfoo:a" has it at 6 and is neither.
    const int colon = qualifiedName.isNull() ? -1 : qualifiedName.find(QLatin1Char(':'));
    const bool xmlPrefix = colon == 3 && qualifiedName.startsWith(DOMString("xml"));
    const bool xmlnsPrefix = colon == 5 && qualifiedName.startsWith(DOMString("xmlns"));
    if (!qualifiedName.isNull() && !qualifiedName.isEmpty() && isMalformedQualifiedName(qualifiedName))
        return fail(exceptionCode, 14);

    // A prefix needs a namespace, a null name must not come with one, and the xml prefix goes only
    // with its own. For example, "a:b" with a null URI has its colon at 1 and fails with 14.
    const bool colonOk = colon < 0 || (!namespaceURI.isNull() && colon != 0);
    const bool nullOk = !qualifiedName.isNull() || namespaceURI.isNull();
    const bool xmlOk = !xmlPrefix || namespaceURI == XML_NAMESPACE;
    if (!colonOk || !nullOk || !xmlOk)
        return fail(exceptionCode, 14);

    const bool isXmlnsNamespace = namespaceURI == XMLNS_NAMESPACE;
    // The binding is checked from both sides: "xmlns:a" requires the XMLNS namespace, and that
    // namespace accepts only "xmlns" itself and names with the xmlns prefix.
    if (xmlnsPrefix ? !isXmlnsNamespace : (isXmlnsNamespace && qualifiedName != "xmlns"))
        return fail(exceptionCode, 14);

    if (colonPosition)
        *colonPosition = colon;
    return true;
}

// Feature names match in any letter case, versions literally. A null or empty version accepts
// whatever version is supported, except for selectors-api, which has to be asked for as 1.0. So
// ("MouseEvents", "3.0") is true and ("CSS", "3.0") is false.
bool DOMImplementationImpl::hasFeature(const DOMString& feature, const DOMString& version) const
{
    const QString name = feature.string().toLower();
    const QString v = version.string();
    const bool empty = version.isEmpty();
    if (name == QLatin1String("html") || name == QLatin1String("xml"))
        return empty || v == QLatin1String("1.0") || v == QLatin1String("2.0");
    if (name == QLatin1String("core") || name == QLatin1String("traversal") || name == QLatin1String("css"))
        return empty || v == QLatin1String("2.0");
    static const char* const eventFeatures[]
        = {"events", "uievents", "mouseevents", "mutationevents", "htmlevents", "textevents"};
    for (const char* eventFeature : eventFeatures) {
        if (name == QLatin1String(eventFeature))
            return empty || v == QLatin1String("2.0") || v == QLatin1String("3.0");
    }
    if (name == QLatin1String("selectors-api"))
        return v == QLatin1String("1.0");
    return false;
}

DocumentTypeImpl* DOMImplementationImpl::createDocumentType(
    const DOMString& qualifiedName, const DOMString& publicId, const DOMString& systemId, int& exceptionCode)
{
    if (qualifiedName.isNull()) {
        exceptionCode = 14;
        return nullptr;
    }
    if (!isValidQualifiedName(qualifiedName)) {
        exceptionCode = 5;
        return nullptr;
    }
    if (!qualifiedName.isEmpty() && isMalformedQualifiedName(qualifiedName)) {
        exceptionCode = 14;
        return nullptr;
    }
    // The doctype starts without a document, which is what lets createDocument accept it. On
    // success exceptionCode keeps the value the caller gave it.
    return new DocumentTypeImpl(this, nullptr, qualifiedName, publicId, systemId);
}

DocumentImpl* DOMImplementationImpl::createDocument(const DOMString& namespaceURI, const DOMString& qualifiedName,
    DocumentTypeImpl* doctype, OrvelView* view, int& exceptionCode)
{
    exceptionCode = 0;
    if (!validateNameAndNamespace(qualifiedName, namespaceURI, nullptr, true, true, &exceptionCode))
        return nullptr;
    // A doctype can belong to one document only, so one that is already owned or placed in a tree
    // is refused with 4.
    if (doctype && (doctype->document() || doctype->parentNode())) {
        exceptionCode = 4;
        return nullptr;
    }
    // Only the XHTML namespace yields an HTML document; every other one yields a plain
    // DocumentImpl.
    DocumentImpl* document
        = namespaceURI == XHTML_NAMESPACE ? createHTMLDocumentForView(view) : createDocumentForView(view);
    if (!document) {
        exceptionCode = 9;
        return nullptr;
    }
    // The new document answers to the scripts of the one that made it.
    if (m_creator && !m_creator->origin()->hasNoScheme())
        document->setOrigin(m_creator->origin());
    // Without this reference, a temporary ref and deref while children are appended could bring
    // the count back to zero and delete the document.
    document->ref();
    if (doctype) {
        doctype->setDocument(document);
        document->appendChild(doctype, exceptionCode);
    } else if (namespaceURI.isEmpty() && qualifiedName.isEmpty()) {
        // With no doctype, namespace or name the document stays empty; the temporary reference is
        // dropped without deleting it.
        document->derefWithoutDeleting();
        return document;
    }
    // A failed append of the doctype skips the element, and a failure of either ends in the
    // deref() below, which gives up the half-built document.
    if (!exceptionCode) {
        ElementImpl* element = document->createElementNS(namespaceURI, qualifiedName);
        if (element)
            document->appendChild(element, exceptionCode);
        else
            exceptionCode = 14;
    }
    if (exceptionCode) {
        document->deref();
        return nullptr;
    }
    document->derefWithoutDeleting();
    return document;
}

CSSStyleSheetImpl* DOMImplementationImpl::createCSSStyleSheet(const DOMString& title, const DOMString& media)
{
    // The cast gives the null pointer a type, so that the constructor taking a style parent is
    // chosen; the sheet has no parent.
    CSSStyleSheetImpl* sheet = new CSSStyleSheetImpl(static_cast<StyleBaseImpl*>(nullptr), DOMString());
    sheet->setTitle(title);
    sheet->setMedia(new MediaListImpl(sheet, media, true));
    return sheet;
}

DocumentImpl* DOMImplementationImpl::createHTMLDocument(const DOMString& title)
{
    DocumentImpl* document = createHTMLDocumentForView(nullptr);
    // There is no exception code here as in createDocument: null is the only sign of failure.
    if (!document)
        return nullptr;
    if (m_creator && !m_creator->origin()->hasNoScheme())
        document->setOrigin(m_creator->origin());
    // Held while the tokenizer builds the tree; handed back unreferenced.
    document->ref();
    document->open(true);
    // The title is text, not markup: it is escaped before it joins the markup.
    DOMStringImpl* escaped = title.implementation() ? title.implementation()->escapedForMarkup() : nullptr;
    // A null title becomes an empty one, so the TITLE element is written in either case.
    const DOMString titleText = escaped ? DOMString(escaped) : DOMString("");
    // A body too: scripts build into the body of the document they make, and one without a body leaves them
    // a null to write to. The document stays open, so further writes land in it.
    document->write(
        QStringLiteral("<HTML><HEAD><TITLE>") + titleText.string() + QStringLiteral("</TITLE></HEAD><BODY>"));
    document->derefWithoutDeleting();
    return document;
}

DocumentImpl* DOMImplementationImpl::createDocumentForView(OrvelView* view)
{
    return guiApplicationPresent() ? new DocumentImpl(view) : nullptr;
}

DocumentImpl* DOMImplementationImpl::createXMLDocumentForView(OrvelView* view)
{
    return guiApplicationPresent() ? new XMLDocumentImpl(view) : nullptr;
}

DocumentImpl* DOMImplementationImpl::createHTMLDocumentForView(OrvelView* view)
{
    return guiApplicationPresent() ? new HTMLDocumentImpl(view) : nullptr;
}

} // namespace DOM
