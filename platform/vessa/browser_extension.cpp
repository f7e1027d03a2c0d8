/*
 * Links a part to its browser host through signals and runs actions by name. The extension listens
 * to its own enableAction and setActionText signals and stores what they carry, so the latest
 * values can be asked for later. An action name becomes a slot signature that is looked up in the
 * meta-object, which also finds the slots of subclasses. History state travels through a data
 * stream.
 */
#include "platform/vessa/browser_extension.h"

#include "platform/vessa/browser_interface.h"
#include "platform/vessa/part.h"

#include <QDataStream>
#include <QMetaMethod>
#include <QMetaObject>

namespace Vessa {

BrowserExtension::BrowserExtension(ReadOnlyPart* parent)
    : QObject(parent)
    , m_part(parent)
{
    // Queued connections of the host copy these by value, so they must be known by name.
    qRegisterMetaType<Vessa::OpenUrlArguments>("Vessa::OpenUrlArguments");
    qRegisterMetaType<Vessa::BrowserArguments>("Vessa::BrowserArguments");
    qRegisterMetaType<Vessa::WindowArgs>("Vessa::WindowArgs");
    qRegisterMetaType<ZFileItem>("ZFileItem");
    qRegisterMetaType<ZFileItemList>("ZFileItemList");
    qRegisterMetaType<Vessa::BrowserExtension::PopupFlags>("Vessa::BrowserExtension::PopupFlags");
    qRegisterMetaType<Vessa::BrowserExtension::ActionGroupMap>("Vessa::BrowserExtension::ActionGroupMap");
    // Connected before a host can connect, so a directly connected host slot that asks
    // isActionEnabled already gets the new value.
    connect(this, &BrowserExtension::enableAction, this, &BrowserExtension::recordActionEnabled);
    // Every request is also given again once the current event is over: a part that holds this
    // one as a frame listens to that form, so that it never replaces a frame while the frame's
    // own event handling still runs.
    connect(this, &BrowserExtension::openUrlRequest, this,
        [this](const QUrl& url, const OpenUrlArguments& arguments, const BrowserArguments& browserArguments) {
            // The lambda copies the arguments, as the references may be gone when it runs. With
            // this as context, the call is dropped if the extension is deleted first.
            QMetaObject::invokeMethod(
                this,
                [this, url, arguments, browserArguments] {
                    emit openUrlRequestDelayed(url, arguments, browserArguments);
                },
                Qt::QueuedConnection);
        });
    connect(this, &BrowserExtension::setActionText, this, &BrowserExtension::recordActionText);
}

BrowserExtension::~BrowserExtension() = default;

int BrowserExtension::xOffset()
{
    return 0;
}

int BrowserExtension::yOffset()
{
    return 0;
}

void BrowserExtension::saveState(QDataStream& stream)
{
    const QUrl url = m_part ? m_part->url() : QUrl();
    const QString mimeType = m_part ? m_part->arguments().mimeType() : QString();
    // restoreState reads these four fields in the same order and widths; change both together.
    stream << url << qint32(xOffset()) << qint32(yOffset()) << mimeType;
}

void BrowserExtension::restoreState(QDataStream& stream)
{
    QUrl url;
    qint32 x = 0;
    qint32 y = 0;
    QString mimeType;
    stream >> url >> x >> y >> mimeType;
    // A stream that ends early leaves the part as it was.
    if (stream.status() != QDataStream::Ok || !m_part)
        return;
    // Starting from the part's current arguments keeps the fields that are not saved.
    OpenUrlArguments arguments = m_part->arguments();
    arguments.setXOffset(x);
    arguments.setYOffset(y);
    arguments.setMimeType(mimeType);
    m_part->setArguments(arguments);
    m_part->openUrl(url);
}

bool BrowserExtension::isActionEnabled(const char* name) const
{
    // A recorded status wins without a look at the slots, which is why triggerAction checks for
    // the slot again.
    const QByteArray key(name);
    auto it = m_actionStatus.constFind(key);
    if (it != m_actionStatus.constEnd())
        return it.value();
    // A name outside the map gets the default signature: "reload" is looked up as "reload()".
    const QByteArray slot = actionSlotMapPtr()->value(key, key + "()");
    return metaObject()->indexOfSlot(slot.constData()) >= 0;
}

QString BrowserExtension::actionText(const char* name) const
{
    return m_actionText.value(QByteArray(name));
}

bool BrowserExtension::triggerAction(const char* name)
{
    if (!isActionEnabled(name))
        return false;
    const QByteArray slot = actionSlotMapPtr()->value(QByteArray(name), QByteArray(name) + "()");
    const int index = metaObject()->indexOfSlot(slot.constData());
    if (index < 0)
        return false;
    // The direct call finishes the slot before returning; the result tells whether it was invoked,
    // not what it achieved.
    return metaObject()->method(index).invoke(this, Qt::DirectConnection);
}

void BrowserExtension::setBrowserInterface(BrowserInterface* browserInterface)
{
    m_browserInterface = browserInterface;
}

BrowserInterface* BrowserExtension::browserInterface() const
{
    return m_browserInterface;
}

BrowserExtension::ActionSlotMap* BrowserExtension::actionSlotMapPtr()
{
    // One map, built on first use, serves all extensions; a change made through the pointer
    // affects every later lookup.
    static ActionSlotMap map = [] {
        ActionSlotMap m;
        for (const char* name : {"cut", "copy", "paste", "print", "properties", "editMimeType", "searchProvider"})
            m.insert(QByteArray(name), QByteArray(name) + "()");
        return m;
    }();
    return &map;
}

BrowserExtension* BrowserExtension::childObject(QObject* object)
{
    // Searching direct children only keeps the extension of a part nested deeper from being taken
    // for this one's.
    return object ? object->findChild<BrowserExtension*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void BrowserExtension::recordActionEnabled(const char* name, bool enabled)
{
    if (name)
        m_actionStatus.insert(QByteArray(name), enabled);
}

void BrowserExtension::recordActionText(const char* name, const QString& text)
{
    if (name)
        m_actionText.insert(QByteArray(name), text);
}

} // namespace Vessa
