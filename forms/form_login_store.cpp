#include "forms/form_login_store.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "part/orvel_part.h"
#include "platform/purso/wallet.h"
#include "view/orvel_view.h"

#include <QRegularExpression>

namespace DOM {

// Attributes of HTML elements live in the empty namespace.
inline quint32 attr(quint16 localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

namespace {

// Marks inside a stored entry. They start with a control character, which no field name a page
// can write without character references holds; the engine reads them back, never a page.
const QString s_originMark = QStringLiteral("\x01orvel-action-origin");
const QString s_passwordMark = QStringLiteral("\x01orvel-password:");

bool isMark(const QString& key)
{
    return key.startsWith(QLatin1Char('\x01'));
}

HTMLInputElementImpl* loginInput(HTMLGenericFormElementImpl* control)
{
    auto* input = control->id() == ID_INPUT ? dynamic_cast<HTMLInputElementImpl*>(control) : nullptr;
    if (!input)
        return nullptr;
    const int type = input->inputType();
    if (type != HTMLInputElementImpl::TEXT && type != HTMLInputElementImpl::PASSWORD)
        return nullptr;
    return input->readOnly() ? nullptr : input;
}

QString originOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return url.scheme();
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

} // namespace

QString FormLoginStore::storeKey(const QUrl& documentUrl, const DOMString& formName)
{
    QString key = documentUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    const int cut = key.indexOf(QRegularExpression(QStringLiteral("[;,!]")));
    if (cut >= 0)
        key.truncate(cut);
    return key + QLatin1Char('#') + formName.string().trimmed();
}

QString FormLoginStore::storeKey(const HTMLFormElementImpl* form)
{
    DocumentImpl* doc = form->document();
    return storeKey(doc ? doc->url() : QUrl(), form->getAttribute(attr(ATTR_NAME)));
}

QString FormLoginStore::actionOrigin(const HTMLFormElementImpl* form)
{
    DocumentImpl* doc = form->document();
    if (!doc)
        return QString();
    const QString action = form->action().string().trimmed();
    const QUrl target = action.isEmpty() ? doc->url() : QUrl(doc->completeURL(action));
    return originOf(target);
}

FormLoginStore::LoginMap FormLoginStore::storedEntry(
    const LoginMap& fields, const QSet<QString>& passwordFields, const QString& origin)
{
    LoginMap entry = fields;
    entry.insert(s_originMark, origin);
    for (const QString& name : passwordFields) {
        if (fields.contains(name))
            entry.insert(s_passwordMark + name, QStringLiteral("1"));
    }
    return entry;
}

FormLoginStore::LoginMap FormLoginStore::storedFields(const LoginMap& entry)
{
    LoginMap fields;
    for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
        if (!isMark(it.key()))
            fields.insert(it.key(), it.value());
    }
    return fields;
}

QString FormLoginStore::storedOrigin(const LoginMap& entry)
{
    return entry.value(s_originMark);
}

bool FormLoginStore::isStoredPassword(const LoginMap& entry, const QString& fieldName)
{
    return entry.contains(s_passwordMark + fieldName);
}

QSet<QString> FormLoginStore::passwordFieldNames(const HTMLFormElementImpl* form)
{
    QSet<QString> names;
    for (HTMLGenericFormElementImpl* control : form->controls()) {
        HTMLInputElementImpl* input = loginInput(control);
        if (input && input->inputType() == HTMLInputElementImpl::PASSWORD)
            names.insert(input->name().string());
    }
    return names;
}

void FormLoginStore::checkStoredLogin(HTMLFormElementImpl* form)
{
    DocumentImpl* doc = form->document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    if (!part)
        return;
    if (!Purso::Wallet::keyDoesNotExist(
            Purso::Wallet::NetworkWallet(), Purso::Wallet::FormDataFolder(), storeKey(form)))
        part->openWallet(form);
}

bool FormLoginStore::fillFromStore(HTMLFormElementImpl* form, Purso::Wallet* wallet)
{
    if (!wallet)
        return false;
    const QString key = storeKey(form);
    if (!wallet->hasFolder(Purso::Wallet::FormDataFolder()) || !wallet->setFolder(Purso::Wallet::FormDataFolder()))
        return false;
    LoginMap entry;
    if (wallet->readMap(key, entry) != 0)
        return false;
    // An entry stored for a form that posted elsewhere (or one without its origin) fills nothing.
    const QString origin = storedOrigin(entry);
    if (origin.isEmpty() || origin != actionOrigin(form))
        return false;

    DocumentImpl* doc = form->document();
    if (OrvelPart* part = doc && doc->view() ? doc->view()->part() : nullptr)
        part->addWalletFormKey(key);

    // The focus and blur listeners that each filled field sets off may take controls out of the
    // page; every one stays alive until the fill is over.
    const QVector<HTMLGenericFormElementImpl*> controls = form->controls();
    QVector<NodeRef> held;
    held.reserve(controls.size());
    for (HTMLGenericFormElementImpl* control : controls)
        held.append(NodeRef(control));
    for (HTMLGenericFormElementImpl* control : controls) {
        HTMLInputElementImpl* input = loginInput(control);
        if (!input)
            continue;
        const QString fieldName = input->name().string();
        if (isMark(fieldName) || !entry.contains(fieldName))
            continue;
        const bool isPasswordInput = input->inputType() == HTMLInputElementImpl::PASSWORD;
        if (isStoredPassword(entry, fieldName) != isPasswordInput)
            continue;
        // The focus moves with every filled field, so the last one keeps it.
        if (doc)
            doc->setFocusNode(input);
        input->setValue(DOMString(entry.value(fieldName)));
    }
    return true;
}

void FormLoginStore::collectLoginFields(HTMLFormElementImpl* form)
{
    LoginMap& data = form->loginData();
    data.clear();
    bool hasTextArea = false;
    bool hasPassword = false;
    DocumentImpl* doc = form->document();
    OrvelView* view = doc ? doc->view() : nullptr;
    if (view && !view->nonPasswordStorableSite(doc->url().host())) {
        for (HTMLGenericFormElementImpl* control : form->controls()) {
            if (control->isElementNode() && control->id() == ID_TEXTAREA) {
                hasTextArea = true;
                continue;
            }
            HTMLInputElementImpl* input = loginInput(control);
            // A field named like one of the entry's marks could forge them.
            if (!input || isMark(input->name().string()))
                continue;
            const QString value = input->value().string();
            data.insert(input->name().string(), value);
            if (input->inputType() == HTMLInputElementImpl::PASSWORD && !value.isEmpty())
                hasPassword = true;
        }
    }
    form->setLoginFlags(hasTextArea, hasPassword);
}

bool FormLoginStore::shouldOffer(HTMLFormElementImpl* form)
{
    const quint16 flags = form->formFlags();
    if (!(flags & HTMLFormElementImpl::HasPasswordFlag) || (flags & HTMLFormElementImpl::HasTextAreaFlag)
        || !Purso::Wallet::isEnabled())
        return false;
    const QString key = storeKey(form);
    const bool noEntry
        = Purso::Wallet::keyDoesNotExist(Purso::Wallet::NetworkWallet(), Purso::Wallet::FormDataFolder(), key);
    DocumentImpl* doc = form->document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    Purso::Wallet* wallet = part ? part->wallet() : nullptr;
    if (noEntry || !wallet)
        return true;
    if (!wallet->hasFolder(Purso::Wallet::FormDataFolder()))
        return false;
    wallet->setFolder(Purso::Wallet::FormDataFolder());
    LoginMap stored;
    if (wallet->readMap(key, stored) != 0)
        return true;
    if (storedOrigin(stored) != actionOrigin(form))
        return true;
    const LoginMap fields = storedFields(stored);
    const LoginMap& data = form->loginData();
    if (fields.size() != data.size())
        return true;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.value() != data.value(it.key()))
            return true;
    }
    return false;
}

void FormLoginStore::offerLoginData(HTMLFormElementImpl* form)
{
    if (!shouldOffer(form))
        return;
    DocumentImpl* doc = form->document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    if (!part)
        return;
    part->saveLoginInformation(doc->url().host(), storeKey(form),
        storedEntry(form->loginData(), passwordFieldNames(form), actionOrigin(form)));
}

} // namespace DOM
