/*
 * Builds a search-provider file for the desktop from one field of a web form. queryFor turns the
 * field and its form into a URL text with a placeholder where the search term goes. create takes
 * such a text, asks for a name and keys through runDialog, checks the keys against the installed
 * providers and hands everything to writeProvider. Both create and writeProvider ask fileBaseName
 * whether the keys can name a file, so the two agree. The test hook is the one piece of state kept
 * between calls.
 */
#include "rendering/web_shortcut.h"

#include "core/local_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zservice/zdesktop_file.h"
#include "platform/zservice/zservice_type_trader.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace orvel {
namespace WebShortcut {

namespace {

// Held in a function-local static, so it is constructed on first use. While it holds no function
// it tests false, and runDialog opens the real window.
DialogHook& dialogHook()
{
    static DialogHook hook;
    return hook;
}

// Percent-encoding leaves only ASCII bytes, so reading them as Latin-1 loses nothing. A "&" inside
// a value becomes %26 and cannot be taken for an item separator.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

// An action of /find with one hidden item lang=en and the chosen field q gives a text that ends in
// /find?lang=en&q=\{@}; without the hidden item it ends in /find?&q=\{@}.
QString queryFor(DOM::HTMLInputElementImpl* field, const QUrl& baseUrl)
{
    const QString name = field->name().string();
    DOM::HTMLFormElementImpl* form = field->form();
    QUrl action = QUrl(form ? form->action().string() : QString(), QUrl::TolerantMode);
    const QUrl base(baseUrl.toString() + QLatin1Char('?'));
    // A field outside a form has an empty action, so both tests hold and the page itself becomes
    // the target.
    if (action.path(QUrl::FullyDecoded).isEmpty())
        action.setPath(base.path());
    if (action.host(QUrl::FullyDecoded).isEmpty()) {
        action.setScheme(base.scheme());
        action.setHost(base.host());
        // A page served from another port is searched there too.
        action.setPort(base.port());
    }

    // Items in the action's own query stay in front. They are taken in encoded form so that they
    // can be joined with the encoded items below.
    QString query = action.query(QUrl::FullyEncoded);
    if (form) {
        for (DOM::HTMLGenericFormElementImpl* control : form->controls()) {
            // The id check is what makes the downcast below valid; controls of other elements add
            // nothing to the query.
            if (!control || control->id() != DOM::ID_INPUT)
                continue;
            auto* input = static_cast<DOM::HTMLInputElementImpl*>(control);
            const QString itemName = input->name().string();
            // The chosen field is left out here because it is appended last with the placeholder.
            // Other inputs of the same name drop out with it.
            if (itemName.isEmpty() || itemName == name)
                continue;
            const auto type = input->inputType();
            const bool kept = type == DOM::HTMLInputElementImpl::TEXT || type == DOM::HTMLInputElementImpl::HIDDEN
                || ((type == DOM::HTMLInputElementImpl::CHECKBOX || type == DOM::HTMLInputElementImpl::RADIO)
                    && input->checked());
            if (!kept)
                continue;
            if (!query.isEmpty())
                query += QLatin1Char('&');
            query += encoded(itemName) + QLatin1Char('=') + encoded(input->value().string());
        }
    }
    // The null string in the other branch removes the query together with its "?", which the test
    // for "?" below relies on.
    if (!query.isEmpty())
        action.setQuery(query, QUrl::StrictMode);
    else
        action.setQuery(QString());

    QString text = action.toString(QUrl::FullyEncoded);
    if (!text.contains(QLatin1Char('?')))
        text += QLatin1Char('?');
    // Appended to the finished text and not through QUrl, which would percent-encode the backslash
    // and braces of the placeholder.
    text += QLatin1Char('&') + encoded(name) + QLatin1String("=\\{@}");
    return text;
}

QString fileBaseName(const QString& keys)
{
    if (keys.startsWith(QLatin1Char('.')))
        return QString();
    QString base;
    // Dropping slashes and dots keeps the result a plain name inside one folder: a/../b gives ab.
    // Letters and digits of any script pass.
    for (const QChar c : keys) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(','))
            base += c;
    }
    return base;
}

QString providerFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/zservices5/searchproviders");
}

QString writeProvider(const QString& query, const QString& name, const QString& keys)
{
    QString base = fileBaseName(keys);
    if (base.isEmpty())
        return QString();
    const QString folder = providerFolder();
    if (!QDir().mkpath(folder))
        return QString();
    // With gg.desktop and gg_.desktop present, the keys gg lead to gg__.desktop, so an existing
    // provider keeps its file.
    while (QFileInfo::exists(folder + QLatin1Char('/') + base + QLatin1String(".desktop")))
        base += QLatin1Char('_');
    const QString path = folder + QLatin1Char('/') + base + QLatin1String(".desktop");
    ZDesktopFile file(path);
    ZConfigGroup group = file.desktopGroup();
    // The keys are stored as typed, including characters that the file name lost.
    group.writeEntry(QStringLiteral("Keys"), keys, ZConfigBase::Persistent);
    group.writeEntry(QStringLiteral("Type"), QStringLiteral("Service"), ZConfigBase::Persistent);
    group.writeEntry(QStringLiteral("ServiceTypes"), QStringLiteral("SearchProvider"), ZConfigBase::Persistent);
    group.writeEntry(QStringLiteral("Name"), name, ZConfigBase::Persistent);
    group.writeEntry(QStringLiteral("Query"), query, ZConfigBase::Persistent);
    if (!file.sync())
        return QString();
    // FIXME: the service lookup reads the provider files at every query, so there is no service
    // database to rebuild here.
    return path;
}

void setDialogTestHook(const DialogHook& hook)
{
    dialogHook() = hook;
}

bool runDialog(QString& title, QString& keys)
{
    if (dialogHook())
        return dialogHook()(title, keys);
    QDialog dialog;
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* nameLabel = new QLabel(zi18n("Search &provider name:"), &dialog);
    auto* nameEdit = new QLineEdit(zi18n("New search provider"), &dialog);
    nameLabel->setBuddy(nameEdit);
    auto* keysLabel = new QLabel(zi18n("UR&I shortcuts:"), &dialog);
    auto* keysEdit = new QLineEdit(&dialog);
    keysLabel->setBuddy(keysEdit);
    form->addRow(nameLabel, nameEdit);
    form->addRow(keysLabel, keysEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // On cancel both arguments keep their values. The widgets go with the dialog, which lives on
    // the stack and owns them.
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        title = nameEdit->text();
        keys = keysEdit->text();
    }
    return accepted;
}

QString create(const QString& query)
{
    QString title = zi18n("New Web Shortcut");
    QString keys;
    for (;;) {
        // Cancelling is the one way out that does not try to write; a clash or unusable keys show
        // an error and ask again.
        if (!runDialog(title, keys))
            return QString();
        bool conflict = false;
        // Keys are compared whole and with case: gg,wp clashes with a provider that has wp, but
        // not with one that has WP.
        const QStringList entered = keys.split(QLatin1Char(','));
        const ZService::List providers = ZServiceTypeTrader::self()->query(QStringLiteral("SearchProvider"));
        for (const ZService::Ptr& provider : providers) {
            const QStringList existing = provider->property(QStringLiteral("Keys")).toStringList();
            for (const QString& key : existing) {
                if (entered.contains(key)) {
                    ZMessageBox::error(nullptr, zi18n("%1 is already assigned to %2", key, provider->name()));
                    conflict = true;
                    break;
                }
            }
            // The inner break leaves only the loop over keys. This one stops at the first clashing
            // provider, so one error is shown per round.
            if (conflict)
                break;
        }
        if (conflict)
            continue;
        if (fileBaseName(keys).isEmpty()) {
            // The keys name the file; a name that would leave the providers folder, or none at all,
            // is refused rather than written.
            ZMessageBox::error(nullptr,
                zi18n("\"%1\" cannot be used as shortcut: use letters, digits, \"-\", \"_\" and \",\".", keys));
            continue;
        }
        return writeProvider(query, title, keys);
    }
}

} // namespace WebShortcut
} // namespace orvel
