#ifndef ORVEL_HTML_HTML_OBJECT_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_OBJECT_ELEMENT_IMPL_H

#include "html/html_part_container_element_impl.h"

#include <QStringList>

namespace DOM {

class HTMLEmbedElementImpl;

// Base of object, embed and applet: the content URL, class identifier and type, the named-item registration,
// and the choice between a plug-in widget, an image and the element's own children as fallback content.
class HTMLObjectBaseElementImpl : public HTMLPartContainerElementImpl {
    Q_OBJECT
public:
    explicit HTMLObjectBaseElementImpl(DocumentImpl* document);
    ~HTMLObjectBaseElementImpl() override;

    void childWidgetChanged(QWidget* widget) override;
    void childLoadFailed() override;
    bool handlesTypeItself(const QString& mimeType) override;
    void requestContent() override;

    void handleAttribute(AttributeEntry* entry) override;
    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void defaultEventHandler(EventImpl* event) override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void addIdToDocument(const DOMString& value) override;
    void removeIdFromDocument(const DOMString& value) override;

    void storeServiceType(const QString& type);
    void requestRerender();
    // Switches to the element's children; the image render object calls it when an object's image failed.
    void showFallback();

    QString url() const { return m_url; }
    QString classId() const { return m_classId; }
    QString serviceType() const { return m_serviceType; }
    bool rerenderPending() const { return m_rerenderPending; }
    bool showingFallback() const { return m_showingFallback; }
    bool imageLike() const { return m_imageLike; }
    DOMString objectName() const { return m_objectName; }

    // The first embed element among the children, or null.
    HTMLEmbedElementImpl* embedChild() const;
    // The image MIME types the engine shows itself.
    static QStringList imageMimeTypes();

public Q_SLOTS:
    void slotRerender();
    void slotPartLoadingErrorNotify();

protected:
    // Attributes that object, embed and applet all map alike.
    bool handleCommonPresentation(AttributeEntry* entry);
    // The request of object, embed and applet elements after the applet's own first step.
    void requestPluginContent();

    QString m_url;
    QString m_classId;
    QString m_serviceType;
    bool m_rerenderPending = false;
    bool m_showingFallback = false;
    bool m_imageLike = false;
    DOMString m_objectName;
};

class HTMLObjectElementImpl : public HTMLObjectBaseElementImpl {
    Q_OBJECT
public:
    explicit HTMLObjectElementImpl(DocumentImpl* document);
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    DocumentImpl* contentDocument() const;
};

class HTMLEmbedElementImpl : public HTMLObjectBaseElementImpl {
    Q_OBJECT
public:
    explicit HTMLEmbedElementImpl(DocumentImpl* document);
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    void attach() override;
    void requestContent() override;
    QString pluginPage() const { return m_pluginPage; }

private:
    bool insideObject() const;
    QString m_pluginPage;
};

class HTMLAppletElementImpl : public HTMLObjectBaseElementImpl {
    Q_OBJECT
public:
    explicit HTMLAppletElementImpl(DocumentImpl* document);
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    void requestContent() override;
};

// A name and value for the plug-in of its parent object or applet.
class HTMLParamElementImpl : public HTMLElementImpl {
public:
    explicit HTMLParamElementImpl(DocumentImpl* document);
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    QString name() const { return m_name; }
    QString value() const { return m_value; }

private:
    QString m_name;
    QString m_value;
};

} // namespace DOM

#endif
