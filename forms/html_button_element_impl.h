#ifndef ORVEL_FORMS_HTML_BUTTON_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_BUTTON_ELEMENT_IMPL_H

#include "forms/html_generic_form_element_impl.h"

namespace DOM {

// The button element: submits or resets its form, and contributes its name and value when it is
// the button that submitted.
class HTMLButtonElementImpl : public HTMLGenericFormElementImpl {
public:
    enum Type { Submit = 0, Reset = 1, Button = 2 };

    explicit HTMLButtonElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLButtonElementImpl() override;

    void defaultEventHandler(EventImpl* event) override;
    quint32 id() const override;
    void attach() override;
    void handleAttribute(AttributeEntry* entry) override;
    bool isListedInForm() const override { return true; }
    bool appendFormData(QTextCodec* codec, FormDataEntries& entries, bool multipart) override;

    // "submit", "reset" or "button".
    DOMString type() const;
    Type buttonType() const { return m_type; }
    DOMString value() const { return m_value; }
    // One synthetic click, as from a left-button release at 0,0.
    void click();
    void activate();

private:
    DOMString m_value;
    QString m_valueText;
    Type m_type = Submit;
    bool m_submitter = false;
};

} // namespace DOM

#endif
