/*
 * Turns a standard action id into a ready QAction with its icon, translated text and shortcuts. A
 * constant table holds one row per action, and both name() and create() find their row through
 * infoFor(). The named functions such as saveAs() only pass their id on to create(), so a change
 * there reaches them all.
 */
#include "platform/zconfigwidgets/zstandard_action.h"

#include "platform/zi18n/zi18n.h"
#include "platform/zxmlgui/zaction_collection.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>

namespace ZStandardAction {

namespace {

struct Info {
    StandardAction id;
    const char* name;
    const char* text;
    const char* icon;
    QKeySequence::StandardKey key;
    int fallbackKey; // used when the platform has no binding for the standard key
};

// Texts stay in source form here; zi18n() in create() translates them when an action is made, so
// actions that exist already keep their text. A row with UnknownKey and 0, such as Spelling, gets
// no shortcut.
const Info infos[] = {
    {SaveAs, "file_save_as", "Save &As...", "document-save-as", QKeySequence::SaveAs,
        int(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
    {Find, "edit_find", "&Find...", "edit-find", QKeySequence::Find, int(Qt::CTRL | Qt::Key_F)},
    {FindNext, "edit_find_next", "Find &Next", "go-down-search", QKeySequence::FindNext, int(Qt::Key_F3)},
    {FindPrev, "edit_find_prev", "Find Pre&vious", "go-up-search", QKeySequence::FindPrevious,
        int(Qt::SHIFT | Qt::Key_F3)},
    {SelectAll, "edit_select_all", "Select &All", "edit-select-all", QKeySequence::SelectAll,
        int(Qt::CTRL | Qt::Key_A)},
    {Copy, "edit_copy", "&Copy", "edit-copy", QKeySequence::Copy, int(Qt::CTRL | Qt::Key_C)},
    {Spelling, "tools_spelling", "Check &Spelling...", "tools-check-spelling", QKeySequence::UnknownKey, 0},
};

const Info* infoFor(StandardAction id)
{
    for (const Info& info : infos) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

} // namespace

QString name(StandardAction id)
{
    const Info* info = infoFor(id);
    return info ? QLatin1String(info->name) : QString();
}

QAction* create(StandardAction id, const QObject* receiver, const char* slot, QObject* parent)
{
    const Info* info = infoFor(id);
    // An unknown id returns null before anything is allocated, so callers must check the result
    // when the id is not a constant.
    if (!info)
        return nullptr;
    auto action = new QAction(QIcon::fromTheme(QLatin1String(info->icon)), zi18n(info->text), parent);
    action->setObjectName(QLatin1String(info->name));
    QList<QKeySequence> keys;
    if (info->key != QKeySequence::UnknownKey)
        keys = QKeySequence::keyBindings(info->key);
    // A platform may define no binding for a standard key, which leaves the list empty; FindNext
    // then gets F3 from its row.
    if (keys.isEmpty() && info->fallbackKey)
        keys << QKeySequence(info->fallbackKey);
    action->setShortcuts(keys);
    // String-based connection: the slot must come from SLOT(), and its signature is checked only
    // at run time.
    if (receiver && slot)
        QObject::connect(action, SIGNAL(triggered(bool)), receiver, slot);
    // The cast gives null for a null parent or another type of object, and the action is then
    // registered nowhere.
    if (auto collection = qobject_cast<ZActionCollection*>(parent))
        collection->addAction(action->objectName(), action);
    return action;
}

QAction* saveAs(const QObject* receiver, const char* slot, QObject* parent)
{
    return create(SaveAs, receiver, slot, parent);
}

QAction* find(const QObject* receiver, const char* slot, QObject* parent)
{
    return create(Find, receiver, slot, parent);
}

QAction* findNext(const QObject* receiver, const char* slot, QObject* parent)
{
    return create(FindNext, receiver, slot, parent);
}

QAction* findPrev(const QObject* receiver, const char* slot, QObject* parent)
{
    return create(FindPrev, receiver, slot, parent);
}

QAction* selectAll(const QObject* receiver, const char* slot, QObject* parent)
{
    return create(SelectAll, receiver, slot, parent);
}

QAction* copy(const QObject* receiver, const char* slot, QObject* parent)
{
    return create(Copy, receiver, slot, parent);
}

QAction* spelling(const QObject* receiver, const char* slot, QObject* parent)
{
    return create(Spelling, receiver, slot, parent);
}

} // namespace ZStandardAction
