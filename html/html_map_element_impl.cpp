/*
 * Keeps image maps findable by name and decides which area of a map a point falls in. A map enters
 * itself in the per-document table of ElementDocumentServices whenever its name is set, and
 * remembers the keys so that it can take them out again. A hit test walks the map's descendants
 * and asks each area in turn; the area turns its coordinate list into a region for the image size
 * given and tests the point against that. The region is cached per size, so a change to the
 * coordinates or the shape must reset the remembered size.
 */
#include "html/html_map_element_impl.h"

#include "core/document_impl.h"
#include "core/dom_string_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "html/element_document_services.h"
#include "html/html_collection_impl.h"
#include "rendering/render_object.h"

#include <QPolygon>

#include <vector>

namespace DOM {

// ---------------------------------------------------------------------------------------------------------------
// Map

HTMLMapElementImpl::HTMLMapElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

HTMLMapElementImpl::~HTMLMapElementImpl()
{
    // Only this map's entries go: another live map registered under the same name keeps its own.
    auto* services = orvel::ElementDocumentServices::instance();
    // The document pointer is a QPointer and turns null when the document dies first; then there
    // is no table left to clean.
    if (m_keysDocument) {
        for (const QString& key : qAsConst(m_keys))
            services->removeMap(m_keysDocument, key, this);
    }
}

quint32 HTMLMapElementImpl::id() const
{
    return ID_MAP;
}

NodeImpl* HTMLMapElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLMapElementImpl>(deep);
}

// Enters the map in its document's table under the key and records the key for later removal.
// Without an HTML document nothing is registered.
void HTMLMapElementImpl::registerUnder(const QString& key)
{
    DocumentImpl* doc = document();
    if (!doc || !doc->isHTMLDocument())
        return;
    auto* services = orvel::ElementDocumentServices::instance();
    if (m_keysDocument != doc) {
        // Moved to another document: the old one forgets this map.
        if (m_keysDocument) {
            for (const QString& old : qAsConst(m_keys))
                services->removeMap(m_keysDocument, old, this);
        }
        // The old keys belong to the old document's table. They must be removed there before the
        // list is cleared and the pointer moves on, or those entries would outlive the map.
        m_keys.clear();
        m_keysDocument = doc;
    }
    services->addMap(doc, key, this);
    // Setting the same name twice calls addMap again but keeps one copy of the key, so the
    // destructor removes each key once.
    if (!m_keys.contains(key))
        m_keys.append(key);
}

void HTMLMapElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        const quint16 local = entry->localNameId();
        DocumentImpl* doc = document();
        const bool xhtmlId = local == ATTR_ID && doc && doc->htmlMode() == 2;
        // In this mode an id registers the map twice: under the completed URL, and below under the
        // bare name as for a name attribute.
        if (xhtmlId) {
            const QString url = doc->completeURL(DOMString(entry->value()).string().trimmed());
            registerUnder(url);
        }
        if (local == ATTR_NAME || xhtmlId) {
            QString name = DOMString(entry->value()).string();
            // A leading # is dropped and the rest lower-cased, so "#Nav" and "nav" give the same
            // key. Lookups have to use the lower-case form.
            if (name.startsWith(QLatin1Char('#')))
                name.remove(0, 1);
            m_name = name.toLower();
            registerUnder(m_name);
        }
    }
    // The base class sees the attribute in every case, since name and id matter to more than the
    // map table.
    HTMLElementImpl::handleAttribute(entry);
}

bool HTMLMapElementImpl::mapAreaAtPoint(int x, int y, int width, int height, orvel::HitTestRecord& result) const
{
    // Pre-order walk over the descendants with an explicit stack of ancestors.
    std::vector<NodeImpl*> ancestors;
    NodeImpl* node = firstChild();
    while (node) {
        // The id test is cheap and filters most nodes; the cast then confirms the class before
        // containsPoint is called.
        if (node->isElementNode() && node->id() == ID_AREA) {
            if (auto* area = dynamic_cast<HTMLAreaElementImpl*>(node)) {
                if (area->containsPoint(x, y, width, height, result))
                    return true;
            }
        }
        if (node->firstChild()) {
            ancestors.push_back(node);
            node = node->firstChild();
            continue;
        }
        // At the end of a sibling row, climb until a node has a next sibling. The map itself is
        // never on the stack, so an empty stack means its subtree is done and the walk cannot
        // leave it.
        while (node && !node->nextSibling()) {
            if (ancestors.empty()) {
                node = nullptr;
                break;
            }
            node = ancestors.back();
            ancestors.pop_back();
        }
        if (node)
            node = node->nextSibling();
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Area

HTMLAreaElementImpl::HTMLAreaElementImpl(DocumentImpl* document)
    : HTMLAnchorElementImpl(document)
    , m_shape(Unknown)
{
}

HTMLAreaElementImpl::~HTMLAreaElementImpl()
{
    delete[] m_coords;
}

quint32 HTMLAreaElementImpl::id() const
{
    return ID_AREA;
}

NodeImpl* HTMLAreaElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLAreaElementImpl>(deep);
}

void HTMLAreaElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLAnchorElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* value = entry->value();
    switch (entry->localNameId()) {
    case ATTR_COORDS:
        // List and count change together: both are cleared before reading, so a null value leaves
        // no coordinates and no stale count.
        delete[] m_coords;
        m_coords = nullptr;
        m_coordCount = 0;
        if (value)
            m_coords = value->readCoordinateList(m_coordCount);
        // The region follows the new coordinates at the next test, not only after a size change.
        m_lastWidth = -1;
        m_lastHeight = -1;
        return;
    case ATTR_SHAPE: {
        const QString shape = DOMString(value).string().toLower();
        // A text that matches none of the names keeps the shape set before, and the cached region
        // then stays valid.
        const unsigned before = m_shape;
        if (shape == QLatin1String("default"))
            m_shape = Default;
        else if (shape == QLatin1String("circle"))
            m_shape = Circle;
        else if (shape == QLatin1String("poly") || shape == QLatin1String("polygon"))
            m_shape = Polygon;
        else if (shape == QLatin1String("rect"))
            m_shape = Rectangle;
        if (m_shape != before) {
            m_lastWidth = -1;
            m_lastHeight = -1;
        }
        return;
    }
    // These stop here and do not reach the anchor's handler; href and the rest go on to it.
    case ATTR_NOHREF:
    case ATTR_TARGET:
    case ATTR_ALT:
    case ATTR_ACCESSKEY:
        return;
    default:
        HTMLAnchorElementImpl::handleAttribute(entry);
        return;
    }
}

namespace {

// Turns one coordinate into pixels along the given side. A percent length is scaled by 12800: with
// base 200, a raw value of 6400 gives 200 * 6400 / 12800 = 100. The product is formed in 64 bits
// so that it cannot overflow an int. Other kinds of length count as 0.
int resolve(const orvel::Length& length, int base)
{
    if (length.isFixed())
        return length.value();
    if (length.isPercent())
        return int(qint64(base) * length.value() / 12800);
    return 0;
}

QRegion rectangleRegion(const orvel::Length* c, int width, int height)
{
    const int x1 = resolve(c[0], width);
    const int y1 = resolve(c[1], height);
    const int x2 = resolve(c[2], width);
    const int y2 = resolve(c[3], height);
    // The corners may come in either order: 50,40,10,20 gives x 10, y 20, width 40 and height 20.
    return QRegion(qMin(x1, x2), qMin(y1, y2), qAbs(x2 - x1), qAbs(y2 - y1));
}

QRegion circleRegion(const orvel::Length* c, int width, int height)
{
    const int x = resolve(c[0], width);
    const int y = resolve(c[1], height);
    int r = resolve(c[2], width);
    // A percent radius follows the shorter side: raw 6400 on a 200 by 100 image gives 100 and 50,
    // so the radius is 50.
    if (c[2].isPercent())
        r = qMin(r, resolve(c[2], height));
    return QRegion(x - r, y - r, 2 * r, 2 * r, QRegion::Ellipse);
}

} // namespace

QRegion HTMLAreaElementImpl::regionForSize(int width, int height) const
{
    if (!m_coords)
        return QRegion();
    const int count = m_coordCount;
    switch (m_shape) {
    case Default:
        return QRegion(0, 0, width, height);
    case Rectangle:
        return count >= 4 ? rectangleRegion(m_coords, width, height) : QRegion();
    case Circle:
        return count >= 3 ? circleRegion(m_coords, width, height) : QRegion();
    default:
        break;
    }
    // Reached for Polygon and Unknown. Points are pairs, so an odd last value is ignored: 7 values
    // make 3 points. Odd-even filling leaves areas that the outline encloses twice outside the
    // region.
    if (count >= 6) {
        QPolygon polygon(count / 2);
        for (int i = 0; i < count / 2; ++i)
            polygon.setPoint(i, resolve(m_coords[2 * i], width), resolve(m_coords[2 * i + 1], height));
        return QRegion(polygon, Qt::OddEvenFill);
    }
    // With no shape named, the count decides: six or more values were a polygon above, four are a
    // rectangle, three a circle, and five give an empty region.
    if (m_shape == Unknown) {
        if (count == 4)
            return rectangleRegion(m_coords, width, height);
        if (count == 3)
            return circleRegion(m_coords, width, height);
    }
    return QRegion();
}

const QRegion& HTMLAreaElementImpl::cachedRegion(int width, int height) const
{
    // The remembered size starts at -1 and is set back to -1 by handleAttribute, which forces a
    // rebuild for any real size. The returned reference is to the member, so its content changes
    // with the next call for another size.
    if (width != m_lastWidth || height != m_lastHeight) {
        m_region = regionForSize(width, height);
        m_lastWidth = width;
        m_lastHeight = height;
    }
    return m_region;
}

bool HTMLAreaElementImpl::containsPoint(int x, int y, int width, int height, orvel::HitTestRecord& result) const
{
    // The result is written only on a hit, so a miss leaves the caller's record as it was.
    if (!cachedRegion(width, height).contains(QPoint(x, y)))
        return false;
    auto* self = const_cast<HTMLAreaElementImpl*>(this);
    result.innerNode = self;
    result.urlElement = self;
    return true;
}

QRect HTMLAreaElementImpl::getRect() const
{
    NodeImpl* parent = parentNode();
    orvel::RenderObject* parentRenderer = parent ? parent->renderer() : nullptr;
    // Size and position both come from the parent's renderer; without one the rectangle is empty.
    // The size passes through the same cache as hit tests.
    if (!parentRenderer)
        return QRect();
    int x = 0;
    int y = 0;
    parentRenderer->locateInDocument(x, y);
    return cachedRegion(parentRenderer->boxWidth(), parentRenderer->boxHeight()).boundingRect().translated(x, y);
}

HTMLCollectionImpl* HTMLMapElementImpl::areas()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::MapAreas);
}

} // namespace DOM
