#ifndef ORVEL_TESTS_HTML_ELEMENT_PAGE_H
#define ORVEL_TESTS_HTML_ELEMENT_PAGE_H

#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_block.h"
#include "tests/common/owning_view.h"
#include "view/orvel_view.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

namespace DOM {
class ElementImpl;
class HTMLElementImpl;
} // namespace DOM

// The component as the elements see it: it records what they ask of it.
class PagePart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString&, const QString&, DOM::NodeImpl*, bool) override
    {
        return nullptr;
    }
    DNSPrefetch dnsPrefetch() const override { return prefetch ? PrefetchAlways : PrefetchNever; }
    bool mayPrefetchHostname(const QString& host) override
    {
        prefetched << host;
        return true;
    }
    bool urlSelected(const QString& url, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QString& target,
        const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments&) override;
    bool javaEnabled() const override { return java; }
    OrvelPartBrowserExtension* browserExtension() const override { return extension; }
    void loadFrameElement(DOM::HTMLPartContainerElementImpl*, const QString& url, const QString& frameName,
        const QStringList&, bool isIFrame) override;
    bool loadObjectElement(DOM::HTMLPartContainerElementImpl*, const QString& url, const QString& mimeType,
        const QStringList& parameters) override;
    OrvelPart* findFrame(const QString& name) override { return frames.value(name); }
    QString requestFrameName() override { return QStringLiteral("<generated%1>").arg(++generatedNames); }
    void renameChildFrame(DOM::HTMLPartContainerElementImpl*, const QString& name) override { renamed << name; }
    bool openUrl(const QUrl& url) override
    {
        opened << url.toString();
        return true;
    }
    OrvelView* engineViewOfWidget(QWidget* widget) const override { return views.value(widget); }
    bool pluginPageQuestionAsked(const QString& type) const override { return asked.contains(type); }
    void setPluginPageQuestionAsked(const QString& type) override { asked << type; }

    bool prefetch = false;
    bool java = true;
    bool acceptObjects = true;
    OrvelPartBrowserExtension* extension = nullptr;
    QHash<QString, OrvelPart*> frames;
    QHash<QWidget*, OrvelView*> views;
    QStringList opened;
    int generatedNames = 0;
    QStringList prefetched;
    QStringList asked;
    QStringList renamed;
    // "url|button|modifiers|target", "frame url|name|iframe" and "object url|type".
    QStringList navigations;
    // Whether each navigation came with the action-requested-by-user flag.
    QList<bool> requestedByUser;
    QStringList frameLoads;
    QStringList objectLoads;
    QStringList lastParameters;
};

class PageView : public UntransformedView {
public:
    OrvelPart* part() const override { return m_part; }
    int contentsX() const override { return scrollX; }
    int contentsY() const override { return scrollY; }
    OrvelPart* m_part = nullptr;
    int scrollX = 0;
    int scrollY = 0;
};

// A real block placed where a test says (there is no layout to place it), named for the test.
class PageRenderer : public orvel::RenderBlock {
public:
    PageRenderer(DOM::NodeImpl* node, const QByteArray& name)
        : RenderBlock(node)
        , m_name(name)
    {
    }
    // A new renderer in the node's document arena.
    static PageRenderer* make(DOM::NodeImpl* node, const QByteArray& name);

    const char* debugClassName() const override { return m_name.constData(); }
    bool locateInDocument(int& x, int& y, bool = false) const override
    {
        x = absX;
        y = absY;
        return true;
    }
    int boxWidth() const override { return width; }
    int boxHeight() const override { return height; }

    int absX = 0;
    int absY = 0;
    int width = 100;
    int height = 100;

private:
    QByteArray m_name;
};

// The HTML document with its modes open to tests.
class PageDocument : public DOM::HTMLDocumentImpl {
public:
    explicit PageDocument(OrvelView* view)
        : HTMLDocumentImpl(view)
    {
    }
    void setParseMode(int mode) { m_parseMode = mode; }
    void setHTMLMode(int mode) { m_htmlMode = mode; }
};

// One HTML document with an html element, shown by a recording view and component. Elements made here are
// released with the page.
struct ElementPage {
    explicit ElementPage(
        bool withPart = true, const QUrl& url = QUrl(QStringLiteral("http://example.org/dir/page.html")));
    ~ElementPage();

    // A new element of the tag made by the document's factory, kept until the page goes.
    DOM::HTMLElementImpl* make(const char* tag);
    // make, then appended to parent (the html element when null).
    DOM::HTMLElementImpl* add(const char* tag, DOM::NodeImpl* parent = nullptr);
    static void set(DOM::ElementImpl* element, const char* attribute, const QString& value);
    static void remove(DOM::ElementImpl* element, const char* attribute);
    static QString get(DOM::ElementImpl* element, const char* attribute);
    // The attribute style's text for a property name ("width"), empty when not set.
    static QString style(DOM::HTMLElementImpl* element, const char* property);

    PagePart part;
    PageView view;
    PageDocument* document;
    DOM::HTMLElementImpl* root;
    QList<DOM::NodeImpl*> made;
};

#endif
