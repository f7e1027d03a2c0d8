#ifndef ORVEL_FORMS_HTML_KEYGEN_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_KEYGEN_ELEMENT_IMPL_H

#include "forms/html_select_element_impl.h"

class ZSSLKeyGen;

namespace DOM {

// The keygen element: a select of the key sizes on offer. When its form is submitted it runs the
// key generator and contributes the signed public key and challenge of the new key.
class HTMLKeygenElementImpl : public HTMLSelectElementImpl {
public:
    HTMLKeygenElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLKeygenElementImpl() override;

    quint32 id() const override;
    void handleAttribute(AttributeEntry* entry) override;
    bool isListedInForm() const override { return false; }
    bool appendFormData(QTextCodec* codec, FormDataEntries& entries, bool multipart) override;

    // The key generator's row of the selected option; the first row when none is selected.
    int selectedKeySizeIndex() const;

    // Runs the wizard and answers its result (QDialog::Accepted or Rejected). The default runs it
    // modally; tests install one that drives it without a user.
    using WizardRunner = int (*)(ZSSLKeyGen& wizard);
    static WizardRunner setWizardRunner(WizardRunner runner);

private:
    // The generator's table rows behind the options, in option order.
    QVector<int> m_keySizeRows;
};

} // namespace DOM

#endif
