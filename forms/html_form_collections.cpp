#include "forms/html_form_element_impl.h"
#include "forms/html_generic_form_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "html/html_collection_impl.h"
#include "html/html_image_element_impl.h"

namespace DOM {

namespace {

// The form's own lists as the form-controls collection reads them.
class FormListsOf : public FormControlLists {
public:
    explicit FormListsOf(HTMLFormElementImpl* form)
        : m_form(form)
    {
    }
    int controlCount() const override { return m_form->controls().size(); }
    ElementImpl* control(int index) const override { return m_form->controls().at(index); }
    bool isListedControl(int index) const override { return m_form->controls().at(index)->isListedInForm(); }
    int imageCount() const override { return m_form->images().size(); }
    ElementImpl* image(int index) const override { return m_form->images().at(index); }

private:
    HTMLFormElementImpl* m_form;
};

// The lists are a base in front of the collection, so they are made before it and live as long.
struct FormListsHolder {
    explicit FormListsHolder(HTMLFormElementImpl* form)
        : lists(form)
    {
    }
    FormListsOf lists;
};

class FormElementsCollection : private FormListsHolder, public HTMLFormCollectionImpl {
public:
    explicit FormElementsCollection(HTMLFormElementImpl* form)
        : FormListsHolder(form)
        , HTMLFormCollectionImpl(form, &lists)
    {
    }
};

} // namespace

HTMLCollectionImpl* HTMLFormElementImpl::elements()
{
    return new FormElementsCollection(this);
}

HTMLCollectionImpl* HTMLSelectElementImpl::options()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::SelectOptions);
}

} // namespace DOM
