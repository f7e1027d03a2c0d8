#ifndef ORVEL_HTML_HTML_MAP_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_MAP_ELEMENT_IMPL_H

#include "core/length.h"
#include "html/html_anchor_element_impl.h"
#include "rendering/render_object.h"

#include <QPointer>
#include <QRegion>
#include <QString>
#include <QStringList>

namespace DOM {

class HTMLCollectionImpl;

// A client-side image map: registered in the HTML document's map table under its name, where images with a
// usemap find it.
class HTMLMapElementImpl : public HTMLElementImpl {
public:
    explicit HTMLMapElementImpl(DocumentImpl* document);
    ~HTMLMapElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    virtual DOMString mapName() const { return DOMString(m_name); }
    // A new collection of the map's areas; the caller takes the reference.
    HTMLCollectionImpl* areas();

    // The first area in document order whose region, for an image of the given size, contains the point.
    bool mapAreaAtPoint(int x, int y, int width, int height, orvel::HitTestRecord& result) const;

private:
    void registerUnder(const QString& key);

    QString m_name;
    // The keys this map entered the table under, and the document whose table that is: destruction takes out
    // exactly these entries, also after the map moved to another document.
    QStringList m_keys;
    QPointer<DocumentImpl> m_keysDocument;
};

// One clickable region of an image map; activated like a link.
class HTMLAreaElementImpl : public HTMLAnchorElementImpl {
public:
    enum Shape { Default = 0, Polygon = 1, Rectangle = 2, Circle = 3, Unknown = 4 };

    explicit HTMLAreaElementImpl(DocumentImpl* document);
    ~HTMLAreaElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    QRect getRect() const override;
    void handleAttribute(AttributeEntry* entry) override;

    QRegion regionForSize(int width, int height) const;
    bool containsPoint(int x, int y, int width, int height, orvel::HitTestRecord& result) const;
    Shape shape() const { return Shape(m_shape); }

private:
    // The region for the size, recomputed when the size, the coordinates or the shape changed.
    const QRegion& cachedRegion(int width, int height) const;

    mutable QRegion m_region;
    orvel::Length* m_coords = nullptr;
    int m_coordCount = 0;
    mutable int m_lastWidth = -1;
    mutable int m_lastHeight = -1;
    unsigned m_shape : 3;
};

} // namespace DOM

#endif
