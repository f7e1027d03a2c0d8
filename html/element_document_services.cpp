#include "html/element_document_services.h"

#include "core/document_impl.h"
#include "core/neighbours/orvel_part.h"
#include "html/html_image_element_impl.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace orvel {

namespace {

// One queue for every document: entries keep their request order, and an element takes its own
// entries out before it is destroyed, so the queue never holds a dead element.
class ImageLoadEventQueue : public QObject {
public:
    ImageLoadEventQueue()
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        m_timer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { dispatch(nullptr); });
    }

    void append(DOM::DocumentImpl* document, DOM::HTMLImageElementImpl* image)
    {
        m_pending.append({document, image});
        if (!m_timer.isActive())
            m_timer.start();
    }

    void remove(DOM::HTMLImageElementImpl* image)
    {
        auto matches = [image](const Entry& entry) { return entry.image == image; };
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), matches), m_pending.end());
        m_dispatching.erase(std::remove_if(m_dispatching.begin(), m_dispatching.end(), matches), m_dispatching.end());
    }

    // Dispatches the queued events of one document, or of all when document is null. A listener may
    // queue more, destroy images or start a nested flush: the list being worked through is a member
    // that removal reaches too.
    void dispatch(DOM::DocumentImpl* document)
    {
        QList<Entry> keep;
        for (const Entry& entry : qAsConst(m_pending)) {
            if (document && entry.document != document)
                keep.append(entry);
            else
                m_dispatching.append(entry);
        }
        m_pending = keep;
        while (!m_dispatching.isEmpty()) {
            const Entry entry = m_dispatching.takeFirst();
            entry.image->ref();
            entry.image->dispatchLoadEvent();
            entry.image->deref();
        }
        if (m_pending.isEmpty())
            m_timer.stop();
        else if (!m_timer.isActive())
            m_timer.start();
    }

private:
    struct Entry {
        DOM::DocumentImpl* document;
        DOM::HTMLImageElementImpl* image;
    };
    QList<Entry> m_pending;
    QList<Entry> m_dispatching;
    QTimer m_timer;
};

ImageLoadEventQueue& imageLoadEventQueue()
{
    static ImageLoadEventQueue queue;
    return queue;
}

// The map tables of the documents, each dropped with its document.
class MapTables : public QObject {
public:
    using Table = QHash<QString, DOM::HTMLMapElementImpl*>;

    Table* table(DOM::DocumentImpl* document, bool create)
    {
        auto it = m_tables.find(document);
        if (it != m_tables.end())
            return &it.value();
        if (!create)
            return nullptr;
        // A new document may later be made at the same address: nothing of this one may be found then.
        QObject::connect(document, &QObject::destroyed, this, [this, document] { m_tables.remove(document); });
        return &m_tables.insert(document, Table()).value();
    }

private:
    QHash<DOM::DocumentImpl*, Table> m_tables;
};

MapTables& mapTables()
{
    static MapTables tables;
    return tables;
}

ElementDocumentServices s_default;
ElementDocumentServices* s_current = &s_default;

} // namespace

ElementDocumentServices::~ElementDocumentServices() = default;

void ElementDocumentServices::dispatchImageLoadEventSoon(DOM::DocumentImpl* document, DOM::HTMLImageElementImpl* image)
{
    imageLoadEventQueue().append(document, image);
}

void ElementDocumentServices::removeImageFromLoadEventLists(DOM::DocumentImpl*, DOM::HTMLImageElementImpl* image)
{
    imageLoadEventQueue().remove(image);
}

void ElementDocumentServices::flushImageLoadEvents(DOM::DocumentImpl* document)
{
    imageLoadEventQueue().dispatch(document);
}

void ElementDocumentServices::addMap(DOM::DocumentImpl* document, const QString& key, DOM::HTMLMapElementImpl* map)
{
    if (document && document->isHTMLDocument())
        mapTables().table(document, true)->insert(key, map);
}

void ElementDocumentServices::removeMap(DOM::DocumentImpl* document, const QString& key, DOM::HTMLMapElementImpl* map)
{
    MapTables::Table* table = document ? mapTables().table(document, false) : nullptr;
    if (table && table->value(key) == map)
        table->remove(key);
}

DOM::HTMLMapElementImpl* ElementDocumentServices::findMap(
    DOM::DocumentImpl* document, const DOM::DOMString& useMap) const
{
    MapTables::Table* table = document ? mapTables().table(document, false) : nullptr;
    if (!table)
        return nullptr;
    QString key = useMap.string();
    const int hash = key.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        key = key.mid(hash + 1);
    return table->value(key);
}

bool ElementDocumentServices::isURLAllowed(DOM::DocumentImpl* document, const QString& url) const
{
    Q_UNUSED(url);
    // FIXME: the ad filter, the local-file policy and the parent-frame check come with the document's
    // own frame policy; until then only a document without a component is refused.
    return document && document->part();
}

void ElementDocumentServices::updateLayout(DOM::DocumentImpl* document)
{
    if (document)
        document->updateRendering();
}

ElementDocumentServices* ElementDocumentServices::instance()
{
    return s_current;
}

void ElementDocumentServices::setInstance(ElementDocumentServices* services)
{
    s_current = services ? services : &s_default;
}

} // namespace orvel
