#ifndef ORVEL_TESTS_PART_STORE_FIXTURE_H
#define ORVEL_TESTS_PART_STORE_FIXTURE_H

// What the tests of the password store and the store-password bar share: a home of their own
// with an in-memory store, entries put into and read from it, and a page of two login forms.

#include <QApplication>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

class OrvelPart;
class QMenu;
class QStatusBar;
class ZUrlLabel;

namespace DOM {
class HTMLFormElementImpl;
class HTMLInputElementImpl;
} // namespace DOM

// Points HOME and the XDG folders at a temporary folder; call before the application is made.
void useTemporaryHome(QTemporaryDir& home);
// Runs the test class with a temporary home of its own.
template <typename Test> int runInTemporaryHome(int argc, char** argv)
{
    QTemporaryDir home;
    useTemporaryHome(home);
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
// A fresh, empty in-memory store, switched on or off.
void resetStore(bool enabled = true);

// The login page below at http://example.org/login: forms "a" and "b" posting to the same
// origin, each with a user ("ua", "ub") and a password ("pa", "pb") field.
extern const char s_twoLoginForms[];
QString loginKey(const QString& formName);
void putLogin(const QString& formName, const QString& user, const QString& pass);
// The user field of the stored entry, or a null string without one.
QString storedUser(const QString& formName);

DOM::HTMLInputElementImpl* input(OrvelPart* part, const char* id);
QString valueOf(OrvelPart* part, const char* id);
DOM::HTMLFormElementImpl* form(OrvelPart* part, const char* name);

// The status-bar icons with the tool tip's start; the bar is given to the part's extension.
QStatusBar* giveStatusBar(OrvelPart* part);
ZUrlLabel* statusIcon(QStatusBar* bar, const QString& toolTipStart);
// The menu the last click opened (closed and deleted by the caller through close()).
QMenu* openedMenu();
QStringList actionTexts(QMenu* menu);

#endif
