/*
 * Builds a selection menu from the main names of the text codecs and, on request, adds a default
 * entry and a submenu of detection groups. A character set and a detection group replace each
 * other when the user picks one: each handler first clears the other side's selection, then
 * updates m_proberType, and emits its signal last. The two setters look up an entry by codec or by
 * group type and report whether one was found.
 */
#include "platform/zconfigwidgets/zcodec_action.h"

#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zaction_menu.h"

#include <QActionGroup>
#include <QMenu>
#include <QTextCodec>

namespace {

// The submenu shows the groups in this order. It is a subset of the named types: Thai, for
// instance, has a name but no entry here, so setCurrentProberType() returns false for it.
const ZEncodingProber::ProberType offeredProbers[] = {ZEncodingProber::Universal, ZEncodingProber::Arabic,
    ZEncodingProber::Baltic, ZEncodingProber::CentralEuropean, ZEncodingProber::ChineseSimplified,
    ZEncodingProber::ChineseTraditional, ZEncodingProber::Cyrillic, ZEncodingProber::Greek, ZEncodingProber::Hebrew,
    ZEncodingProber::Japanese, ZEncodingProber::Korean, ZEncodingProber::Turkish, ZEncodingProber::WesternEuropean};

QStringList codecNames()
{
    QStringList names;
    const QList<QByteArray> available = QTextCodec::availableCodecs();
    for (const QByteArray& name : available) {
        // Only a codec's main name is listed; its aliases would repeat it.
        QTextCodec* codec = QTextCodec::codecForName(name);
        // An alias resolves to a codec whose own name differs: "latin1" leads to the codec named
        // "ISO-8859-1" and is skipped. The null test covers a name that resolves to no codec.
        if (codec && codec->name() == name)
            names << QString::fromLatin1(name);
    }
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

ZCodecAction::ZCodecAction(QObject* parent, bool showAutoOptions)
    : ZCodecAction(QIcon(), QString(), parent, showAutoOptions)
{
}

ZCodecAction::ZCodecAction(const QString& text, QObject* parent, bool showAutoOptions)
    : ZCodecAction(QIcon(), text, parent, showAutoOptions)
{
}

ZCodecAction::ZCodecAction(const QIcon& icon, const QString& text, QObject* parent, bool showAutoOptions)
    : ZSelectAction(icon, text, parent)
{
    // Queued connections and signal spies carry the group as a value.
    qRegisterMetaType<ZEncodingProber::ProberType>();
    // Without these options the group, the submenu and the default action stay null, so later code
    // has to test m_proberGroup before using it.
    if (showAutoOptions) {
        m_defaultAction = new QAction(zi18nc("Encodings menu", "Default"), this);
        connect(m_defaultAction, &QAction::triggered, this, [this] {
            setCurrentAction(nullptr);
            emit defaultItemTriggered();
        });
        m_proberMenu = new ZActionMenu(zi18nc("Encodings menu", "Autodetect"), this);
        m_proberGroup = new QActionGroup(this);
        m_proberGroup->setExclusive(true);
        for (ZEncodingProber::ProberType type : offeredProbers) {
            // An action created with a QActionGroup as parent joins that group by itself, which
            // also makes it exclusive with its siblings.
            auto action = new QAction(ZEncodingProber::nameForProberType(type), m_proberGroup);
            action->setCheckable(true);
            // The type travels in the action's data because the label is translated and cannot
            // serve as a key.
            action->setData(int(type));
            m_proberMenu->addAction(action);
        }
        connect(m_proberGroup, &QActionGroup::triggered, this, &ZCodecAction::slotProberTriggered);
        menu()->addAction(m_defaultAction);
        menu()->addAction(m_proberMenu);
        menu()->addSeparator();
    }
    // Listing the character sets asks the codecs about each of their hundreds of names, a good part of
    // a part's start; it waits until the menu opens or someone looks at the entries.
    setDeferredItems(codecNames);
    connect(this, &ZSelectAction::textTriggered, this, [this](const QString& name) {
        if (m_proberGroup)
            uncheckAll(m_proberGroup);
        // Reset before the signal goes out, so that a receiver asking for currentProberType()
        // already gets None.
        m_proberType = ZEncodingProber::None;
        emit codecNameTriggered(name);
    });
}

ZCodecAction::~ZCodecAction() = default;

QString ZCodecAction::currentCodecName() const
{
    // The entries' texts are the codec names themselves, so no mapping back is needed.
    return currentText();
}

bool ZCodecAction::setCurrentCodec(const QString& name)
{
    // Resolving the name lets an alias find its entry: "latin1" matches "ISO-8859-1" because both
    // lead to the same codec. For an unknown name this is null, and only the text comparison can
    // then match.
    QTextCodec* wanted = QTextCodec::codecForName(name.toLatin1());
    const QList<QAction*> entries = actions();
    for (QAction* action : entries) {
        if (action->text().compare(name, Qt::CaseInsensitive) == 0
            || (wanted && QTextCodec::codecForName(action->text().toLatin1()) == wanted))
            return setCurrentAction(action);
    }
    return false;
}

bool ZCodecAction::setCurrentProberType(ZEncodingProber::ProberType type)
{
    if (!m_proberGroup)
        return false;
    const QList<QAction*> entries = m_proberGroup->actions();
    for (QAction* action : entries) {
        if (action->data().toInt() == int(type)) {
            // Checking from code does not make the action group emit triggered, so
            // encodingProberTriggered stays reserved for the user's choice. The exclusive group
            // unchecks the previous entry.
            action->setChecked(true);
            m_proberType = type;
            return true;
        }
    }
    return false;
}

QList<QAction*> ZCodecAction::proberActions() const
{
    return m_proberGroup ? m_proberGroup->actions() : QList<QAction*>();
}

void ZCodecAction::slotProberTriggered(QAction* action)
{
    m_proberType = ZEncodingProber::ProberType(action->data().toInt());
    // A detection group replaces a fixed character set.
    setCurrentAction(nullptr);
    emit encodingProberTriggered(m_proberType);
}
