#ifndef ORVEL_FORMS_HTML_SELECT_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_SELECT_ELEMENT_IMPL_H

#include "forms/html_generic_form_element_impl.h"

#include <QVector>

namespace orvel {
class RenderSelect;
} // namespace orvel

namespace DOM {

class HTMLCollectionImpl;
class HTMLOptionElementImpl;

// The select element: a control whose choices are its option children and the options of its
// optgroup children. The items are a cache over the children, rebuilt on demand; single and
// multiple selection rules are applied when it is rebuilt and when an option is selected.
class HTMLSelectElementImpl : public HTMLGenericFormElementImpl {
public:
    HTMLSelectElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLSelectElementImpl() override;

    quint32 id() const override;
    // A new collection of the options; the caller takes the reference.
    HTMLCollectionImpl* options();

    // Every child change marks the items dirty.
    NodeImpl* insertBefore(NodeImpl* newChild, NodeImpl* refChild, int& exceptionCode) override;
    void replaceChild(NodeImpl* newChild, NodeImpl* oldChild, int& exceptionCode) override;
    void removeChild(NodeImpl* oldChild, int& exceptionCode) override;
    NodeImpl* appendChild(NodeImpl* newChild, int& exceptionCode) override;
    NodeImpl* addChild(NodeImpl* child) override;
    void removeChildren() override;
    void childrenChanged() override;

    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;

    bool maintainsFormState() const override { return true; }
    QString formState() const override;
    void restoreFormState(const QString& state) override;

    void handleAttribute(AttributeEntry* entry) override;
    void resetToDefault() override;
    bool isListedInForm() const override { return true; }
    bool appendFormData(QTextCodec* codec, QList<QByteArray>& entries, bool multipart) override;

    // "select-multiple" or "select-one".
    DOMString type() const;
    long length() const;
    // The option index of the first selected option, or -1.
    long selectedIndex() const;
    void setSelectedIndex(long index);
    // The value of the first selected option; empty when none is selected.
    DOMString value() const;
    // Selects the first option whose value is exactly the text; no match changes nothing.
    void setValue(const DOMString& text);
    void add(NodeImpl* element, NodeImpl* before, int& exceptionCode);
    void remove(long optionIndex);
    // The options from the index to the end taken out, the last first: what remove() called for each
    // of them from the last leaves, for callers during which no script can run between the removals.
    void removeFrom(long optionIndex);

    bool multiple() const { return m_multiple; }
    // The size attribute, at least 1 once it was seen; 0 when it never appeared (a combo box).
    int size() const { return m_size; }
    int width() const { return m_width; }

    // Conversions between option indices and item indices; -1 outside the range.
    int optionToListIndex(int optionIndex) const;
    int listToOptionIndex(int listIndex) const;
    // The options and optgroups in tree order, brought up to date first.
    const QVector<HTMLGenericFormElementImpl*>& listItems() const;
    HTMLOptionElementImpl* firstSelectedOption() const;

    void rebuildListItems() const;
    void markListItemsDirty();
    void notifyOptionSelected(HTMLOptionElementImpl* option, bool selected);

protected:
    // Keeps the selection-changed flag of the renderer and asks for a style update.
    void selectionChanged();
    orvel::RenderSelect* selectRenderer() const;
    // The keygen hands its attributes past the select's own handling.
    void handleControlAttribute(AttributeEntry* entry) { HTMLGenericFormElementImpl::handleAttribute(entry); }

private:
    void removeListItem(NodeImpl* option);
    // The insertion without marking the items dirty.
    void insertBeforeKeepingItems(NodeImpl* child, NodeImpl* before, int& exceptionCode);
    bool isComboBox() const { return !m_multiple && m_size <= 1; }
    void ensureListItems() const
    {
        if (m_dirty)
            rebuildListItems();
    }

    mutable QVector<HTMLGenericFormElementImpl*> m_listItems;
    mutable int m_optionCount = 0;
    int m_size = 0;
    quint16 m_width = 0;
    bool m_multiple = false;
    mutable bool m_dirty = false;
};

} // namespace DOM

#endif
