#ifndef ORVEL_PLATFORM_ZCONFIGWIDGETS_ZSTANDARD_ACTION_H
#define ORVEL_PLATFORM_ZCONFIGWIDGETS_ZSTANDARD_ACTION_H

#include <QString>

class QAction;
class QObject;

// The actions every application shares, with their standard names, texts, icons and shortcuts.
// When the parent is a ZActionCollection the action is added to it under its standard name;
// with a receiver and a slot (SLOT() form) the action's triggered() is connected to it.
namespace ZStandardAction {

enum StandardAction { SaveAs = 1, Find, FindNext, FindPrev, SelectAll, Copy, Spelling };

QAction* create(StandardAction id, const QObject* receiver, const char* slot, QObject* parent);
// The standard object name ("file_save_as", "edit_find" ...), empty for an unknown id.
QString name(StandardAction id);

QAction* saveAs(const QObject* receiver, const char* slot, QObject* parent);
QAction* find(const QObject* receiver, const char* slot, QObject* parent);
QAction* findNext(const QObject* receiver, const char* slot, QObject* parent);
QAction* findPrev(const QObject* receiver, const char* slot, QObject* parent);
QAction* selectAll(const QObject* receiver, const char* slot, QObject* parent);
QAction* copy(const QObject* receiver, const char* slot, QObject* parent);
QAction* spelling(const QObject* receiver, const char* slot, QObject* parent);

} // namespace ZStandardAction

#endif
