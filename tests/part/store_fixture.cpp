/*
 * Gives the tests a temporary home, an in-memory Purso store, login entries to put there and read
 * back, and lookups into a loaded page and its status bar. useTemporaryHome has to run first: it
 * sets the folder under which resetStore later writes the store's settings file. Writing and
 * reading an entry both build the key through loginKey, so a login put in for a form name is found
 * again under that same name. The page and status-bar lookups hand out plain pointers, and form
 * and statusIcon return null when nothing matches.
 */
#include "store_fixture.h"
#include "tests/common/form_data_wallet.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "forms/form_login_store.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "part/orvel_part.h"
#include "platform/purso/wallet.h"
#include "platform/vessa/status_bar_extension.h"
#include "platform/zwidgetsaddons/zurl_label.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStatusBar>

#include <memory>

namespace {

// Empty until useTemporaryHome sets it; the settings path built below would then start at the root
// folder.
QString s_home;

void writePursoSettings(bool enabled)
{
    // Truncating drops what an earlier call wrote, so switching the store on leaves an empty file
    // without the Enabled key.
    QFile file(s_home + QStringLiteral("/config/pursorc"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(enabled ? "" : "[Wallet]\nEnabled=false\n");
}

} // namespace

// Both forms share their action and field names, so only the form name tells their stored entries
// apart.
const char s_twoLoginForms[] = "<html><body>"
                               "<form name=a action=/in><input id=ua name=user><input id=pa name=pass "
                               "type=password></form>"
                               "<form name=b action=/in><input id=ub name=user><input id=pb name=pass "
                               "type=password></form>"
                               "</body></html>";

void useTemporaryHome(QTemporaryDir& home)
{
    s_home = home.path();
    qputenv("HOME", QFile::encodeName(s_home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(s_home + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(s_home + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(s_home + QStringLiteral("/cache")));
    // QFile creates no missing folders, so without this the settings file could not be opened for
    // writing.
    QDir(s_home).mkpath(QStringLiteral("config"));
}

void resetStore(bool enabled)
{
    writePursoSettings(enabled);
    Purso::Wallet::setBackend(Purso::Wallet::Backend::Memory);
}

QString loginKey(const QString& formName)
{
    return DOM::FormLoginStore::storeKey(QUrl(QStringLiteral("http://example.org/login")), DOM::DOMString(formName));
}

void putLogin(const QString& formName, const QString& user, const QString& pass)
{
    // The engine's own storedEntry builds the map, so the tests need not know its layout.
    openFormDataWallet()->writeMap(loginKey(formName),
        DOM::FormLoginStore::storedEntry({{QStringLiteral("user"), user}, {QStringLiteral("pass"), pass}},
            {QStringLiteral("pass")}, QStringLiteral("http://example.org")));
}

QString storedUser(const QString& formName)
{
    QMap<QString, QString> entry;
    std::unique_ptr<Purso::Wallet> wallet = openFormDataWallet();
    if (!wallet || wallet->readMap(loginKey(formName), entry) != 0)
        return QString();
    // An entry that has no "user" key also gives a null string.
    return entry.value(QStringLiteral("user"));
}

DOM::HTMLInputElementImpl* input(OrvelPart* part, const char* id)
{
    DOM::ElementImpl* element = part->xmlDocImpl()->getElementById(DOM::DOMString(QLatin1String(id)));
    // The cast is unchecked, so the id must belong to an input element.
    return static_cast<DOM::HTMLInputElementImpl*>(element);
}

QString valueOf(OrvelPart* part, const char* id)
{
    return input(part, id)->value().string();
}

DOM::HTMLFormElementImpl* form(OrvelPart* part, const char* name)
{
    for (DOM::NodeImpl* node = part->xmlDocImpl(); node; node = node->traverseNextNode()) {
        // The walk starts at the document node itself, so the element test has to come before the
        // cast.
        if (node->isElementNode() && node->id() == DOM::ID_FORM
            && static_cast<DOM::ElementImpl*>(node)
                    ->getAttribute(DOM::makeCombinedId(DOM::emptyNamespace, DOM::ATTR_NAME))
                    .string()
                == QLatin1String(name))
            return static_cast<DOM::HTMLFormElementImpl*>(node);
    }
    return nullptr;
}

QStatusBar* giveStatusBar(OrvelPart* part)
{
    // The bar has no parent, so the caller must delete it.
    auto* bar = new QStatusBar();
    Vessa::StatusBarExtension::childObject(part)->setStatusBar(bar);
    return bar;
}

ZUrlLabel* statusIcon(QStatusBar* bar, const QString& toolTipStart)
{
    // An empty start matches any label, which lets a test ask whether the bar holds an icon at
    // all.
    for (ZUrlLabel* label : bar->findChildren<ZUrlLabel*>()) {
        if (label->toolTip().startsWith(toolTipStart))
            return label;
    }
    return nullptr;
}

QMenu* openedMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList actionTexts(QMenu* menu)
{
    QStringList texts;
    if (!menu)
        return texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}
