#ifndef ORVEL_FORMS_FORM_LOGIN_STORE_H
#define ORVEL_FORMS_FORM_LOGIN_STORE_H

#include "core/dom_string.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>

namespace Purso {
class Wallet;
} // namespace Purso

namespace DOM {

class HTMLFormElementImpl;

// The password store's side of forms: the key a form's logins are stored under, the collection of
// its login fields before a submission, the offer to store them afterwards and the fill of a form
// from a stored entry.
//
// A stored entry holds, beside the field values, the origin of the form's action and which of the
// fields were password fields. A form is filled only when its own action has that origin, and a
// stored password goes only into a password field: another form on the same page (or one a script
// added) with the same key cannot collect the credentials for a different server, nor show a
// password in a plain text field.
class FormLoginStore {
public:
    using LoginMap = QMap<QString, QString>;

    // The document's URL without query and fragment, cut at the first ";", "," or "!", then "#"
    // and the form's trimmed name.
    static QString storeKey(const QUrl& documentUrl, const DOMString& formName);
    static QString storeKey(const HTMLFormElementImpl* form);

    // The origin (scheme, host and port) of the form's action completed against its document, or
    // of the document when the action is empty.
    static QString actionOrigin(const HTMLFormElementImpl* form);

    // The entry to store: the login fields with the origin and the password-field marks.
    static LoginMap storedEntry(const LoginMap& fields, const QSet<QString>& passwordFields, const QString& origin);
    // The field values of a stored entry, without the marks.
    static LoginMap storedFields(const LoginMap& entry);
    static QString storedOrigin(const LoginMap& entry);
    static bool isStoredPassword(const LoginMap& entry, const QString& fieldName);

    // Asks the component to open the store for the form when the store has an entry under its key.
    // The HTML document runs it for each of its forms once it is loaded and has seen a password
    // field; the component then calls fillFromStore with the opened store.
    static void checkStoredLogin(HTMLFormElementImpl* form);
    // Fills the form's text and password inputs from the opened store; false when nothing was read
    // (no folder, no entry, or an entry stored for another origin).
    static bool fillFromStore(HTMLFormElementImpl* form, Purso::Wallet* wallet);
    // Fills the form's login data and its has-text-area and has-password flags.
    static void collectLoginFields(HTMLFormElementImpl* form);
    // Whether the collected login data differs from what the store holds, so that the user is asked.
    static bool shouldOffer(HTMLFormElementImpl* form);
    // The offer step of a submission: hands the login data to the component when it should be offered.
    static void offerLoginData(HTMLFormElementImpl* form);

private:
    static QSet<QString> passwordFieldNames(const HTMLFormElementImpl* form);
};

} // namespace DOM

#endif
