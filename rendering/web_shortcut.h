#ifndef ORVEL_RENDERING_WEB_SHORTCUT_H
#define ORVEL_RENDERING_WEB_SHORTCUT_H

#include <QString>
#include <QUrl>

#include <functional>

namespace DOM {
class HTMLInputElementImpl;
}

namespace orvel {

// "Create Web Shortcut" turns a search form into a search-provider file of the desktop: the form's
// query with the chosen field as the search term, under keys the user types.
namespace WebShortcut {

// The query URL text for the field: the form's action completed from the page's base URL, the
// form's named text, hidden and checked fields as query items, then the field itself with the
// search-term placeholder. Names and values are percent-encoded.
QString queryFor(DOM::HTMLInputElementImpl* field, const QUrl& baseUrl);

// The file base name for the keys text: only letters, digits, "-", "_" and "," are kept. Empty
// when nothing is left or the keys text starts with a dot, in which case no file is written.
QString fileBaseName(const QString& keys);

// The folder that holds the provider files.
QString providerFolder();

// Writes the provider file under a name not yet taken (one more "_" per existing file) and
// answers its path; empty when the keys give no file name or the file could not be written.
QString writeProvider(const QString& query, const QString& name, const QString& keys);

// The provider dialog: the title to show in and the entered name out, the entered keys out;
// true when accepted. Tests answer it through the hook instead of a window.
using DialogHook = std::function<bool(QString& title, QString& keys)>;
void setDialogTestHook(const DialogHook& hook);
bool runDialog(QString& title, QString& keys);

// The dialog loop: asks for name and keys until they clash with no existing provider, then writes
// the file. Answers the written path, empty when cancelled or refused.
QString create(const QString& query);

} // namespace WebShortcut

} // namespace orvel

#endif
