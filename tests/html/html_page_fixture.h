#ifndef ORVEL_TESTS_HTML_HTML_PAGE_FIXTURE_H
#define ORVEL_TESTS_HTML_HTML_PAGE_FIXTURE_H

// A component and view that record what HTML documents and their elements tell them, and pages parsed
// through the document's own tokenizer. Header-only, so that nothing here joins the other tests of the
// folder.

#include "bindings/script_proxy.h"
#include "core/dom_event.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_listener.h"
#include "core/named_attr_map_impl.h"
#include "css/css_style_declaration_impl.h"
#include "dom-api/dom_node.h"
#include "html/html_document_impl.h"
#include "html/html_element_impl.h"
#include "part/orvel_part.h"
#include "tests/common/owning_view.h"
#include "view/orvel_view.h"

#include <QStringList>
#include <QUrl>

namespace {

// What the script binding hands out for event-handler attributes.
class AttributeListener : public DOM::EventListener {
public:
    DOM::DOMString eventListenerType() override { return DOM::DOMString("_orvel_HTMLEventListener"); }
};

// Records the scripts the component is asked to run.
class RecordingProxy : public ScriptProxy {
public:
    void finishedWithEvent(const DOM::Event&) override { }
    QVariant evaluate(const QString& fileName, int, const QString& code, const DOM::Node&, Sarv::Completion*) override
    {
        runs << code;
        fileNames << fileName;
        if (watched)
            pendingSheetsAtRun << watched->pendingSheetCount();
        return QVariant();
    }
    QStringList runs;
    QStringList fileNames;
    // The pending-sheet count of this document when each script ran.
    DOM::DocumentImpl* watched = nullptr;
    QList<int> pendingSheetsAtRun;
};

class PagePart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return scripting ? &proxy : nullptr; }
    bool jScriptEnabled() const override { return scripting; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString& code, const QString& name, DOM::NodeImpl*, bool) override
    {
        listeners << name + QLatin1Char('=') + code;
        return new AttributeListener;
    }
    QUrl url() const override { return pageUrl; }
    QString pageReferrer() const override { return referrer; }
    QString lastModified() const override { return modified; }
    QString encoding() const override { return charset; }
    OrvelPart* parentPart() const override { return parent; }
    QString scheduledRedirectionURL() const override { return redirection; }
    int scheduledRedirectionDelay() const override { return redirectionDelay; }
    void setPageIconUrl(const QUrl& icon) override { icons << icon.toString(); }
    bool onlyLocalReferences() const override { return onlyLocal; }
    void setWindowCaption(const QString& caption) override { captions << caption; }

    QUrl pageUrl = QUrl(QStringLiteral("http://127.0.0.1:1/dir/page.html"));
    QString referrer;
    QString modified;
    QString charset;
    OrvelPart* parent = nullptr;
    QString redirection;
    int redirectionDelay = 0;
    QStringList icons;
    QStringList listeners;
    QStringList captions;
    bool onlyLocal = false;
    bool scripting = false;
    RecordingProxy proxy;
};

class PageView : public OwningView<PagePart> {
public:
    int marginWidth() const override { return m_marginWidth; }
    int marginHeight() const override { return m_marginHeight; }
    void setMarginWidth(int width) override { m_marginWidth = width; }
    void setMarginHeight(int height) override { m_marginHeight = height; }

    using OwningView::m_part;
    int m_marginWidth = -1;
    int m_marginHeight = -1;
};

// Counts the window events of one id.
class CountingListener : public DOM::EventListener {
public:
    void handleEvent(DOM::Event&) override { ++count; }
    int count = 0;
};

// Writes the markup into the document through its own tokenizer and ends the stream as the component
// does: modes reset before the first text, then the data, the end of parsing and close.
inline void writePage(DOM::HTMLDocumentImpl* document, const QString& markup, bool htmlRequested = true)
{
    document->setHTMLRequested(htmlRequested);
    document->open();
    document->resetParseModes();
    document->write(markup);
    document->finishParsing();
    document->close();
}

// An HTML document of a view, referenced for the test's lifetime.
struct Page {
    explicit Page(bool withView = true, const QUrl& url = QUrl(QStringLiteral("http://127.0.0.1:1/dir/page.html")))
        : document(new DOM::HTMLDocumentImpl(withView ? &view : nullptr))
    {
        document->ref();
        document->setURL(url);
    }
    ~Page() { document->deref(); }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    void write(const QString& markup, bool htmlRequested = true) { writePage(document, markup, htmlRequested); }
    PagePart& part() { return view.m_part; }

    // The first element in document order whose "k" attribute is the key.
    DOM::ElementImpl* byKey(const QString& key) const
    {
        for (DOM::NodeImpl* node = document->firstChild(); node; node = node->traverseNextNode()) {
            if (!node->isElementNode())
                continue;
            auto* element = static_cast<DOM::ElementImpl*>(node);
            if (element->getAttribute(DOM::DOMString("k")).string() == key)
                return element;
        }
        return nullptr;
    }
    DOM::ElementImpl* firstWithTag(quint32 tag) const
    {
        for (DOM::NodeImpl* node = document->firstChild(); node; node = node->traverseNextNode()) {
            if (node->isElementNode() && node->id() == tag)
                return static_cast<DOM::ElementImpl*>(node);
        }
        return nullptr;
    }

    PageView view;
    DOM::HTMLDocumentImpl* document;
};

inline void setAttr(DOM::ElementImpl* element, const char* name, const QString& value)
{
    int code = 0;
    element->setAttribute(DOM::DOMString(name), DOM::DOMString(value), code);
}

inline void removeAttr(DOM::ElementImpl* element, const char* name)
{
    int code = 0;
    element->removeAttribute(DOM::DOMString(name), code);
}

// The presentational value of a property, "-" when the attributes set none.
inline QString presentational(const DOM::ElementImpl* element, int property)
{
    const DOM::CSSStyleDeclarationImpl* style
        = static_cast<const DOM::HTMLElementImpl*>(element)->presentationalStyleDecls();
    if (!style || !style->getPropertyCSSValue(property))
        return QStringLiteral("-");
    return style->getPropertyValue(property).string();
}

} // namespace

#endif
