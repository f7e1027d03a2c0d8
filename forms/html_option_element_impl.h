#ifndef ORVEL_FORMS_HTML_OPTION_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_OPTION_ELEMENT_IMPL_H

#include "forms/html_generic_form_element_impl.h"

namespace DOM {

class HTMLSelectElementImpl;

// One choice of a select. Outside a select it has no effect on any select.
class HTMLOptionElementImpl : public HTMLGenericFormElementImpl {
public:
    HTMLOptionElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLOptionElementImpl() override;

    quint32 id() const override;
    void handleAttribute(AttributeEntry* entry) override;
    bool isDefaultChoice() const override { return m_defaultSelected; }

    // The data of the single text child, or of all text and CDATA children in order.
    DOMString text() const;
    // The value attribute when present, else the text.
    DOMString value() const;
    void setValue(const DOMString& text);
    bool selected() const;
    void setSelected(bool selected);
    bool defaultSelected() const { return m_defaultSelected; }
    void setDefaultSelected(bool selected);
    long index() const;
    void setIndex(long index);

    // The nearest select ancestor, or null.
    HTMLSelectElementImpl* enclosingSelect() const;

    // The raw flag, without bringing the select's items up to date; for the select itself.
    bool selectedFlag() const { return m_selected; }
    void setSelectedFlag(bool selected) { m_selected = selected; }

private:
    DOMString m_value;
    bool m_selected = false;
    bool m_defaultSelected = false;
};

} // namespace DOM

#endif
