#ifndef ORVEL_FORMS_HTML_GENERIC_FORM_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_GENERIC_FORM_ELEMENT_IMPL_H

#include "html/html_element_impl.h"

#include <QByteArray>
#include <QList>

class QTextCodec;
class QWidget;

namespace orvel {
class RenderWidget;
}

namespace DOM {

class HTMLFormElementImpl;

// Name/value pairs of a form data set, name first, each already converted with the submission's codec.
using FormDataEntries = QList<QByteArray>;

// Base of every form-associated element: the form owner, the control name, the disabled and read-only
// states, the default event handling all controls share and the operations through which the form
// treats every control alike.
class HTMLGenericFormElementImpl : public HTMLElementImpl {
public:
    // Joins form when given, else the form the owner search finds.
    HTMLGenericFormElementImpl(DocumentImpl* document, HTMLFormElementImpl* form);
    ~HTMLGenericFormElementImpl() override;

    void defaultEventHandler(EventImpl* event) override;
    bool isGenericFormElement() const override { return true; }
    bool isFocusable(int kind) const override;
    void attach() override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void handleAttribute(AttributeEntry* entry) override;

    // Restores the control's default state (form reset).
    virtual void resetToDefault() { }
    // Counted by the form's length and returned by its element collection.
    virtual bool isListedInForm() const { return false; }
    // Matches the default pseudo-class.
    virtual bool isDefaultChoice() const { return false; }
    // Matches neither the enabled nor the disabled pseudo-class.
    virtual bool isHiddenControl() const { return false; }
    // Appends the control's name/value pairs, converted with codec; true when it appended at least one.
    virtual bool appendFormData(QTextCodec* codec, FormDataEntries& entries, bool multipart)
    {
        Q_UNUSED(codec);
        Q_UNUSED(entries);
        Q_UNUSED(multipart);
        return false;
    }
    virtual bool isTextEntryControl() const { return false; }
    // The user changed the control since the last submission.
    virtual bool hasUnsubmittedChange() const { return false; }

    // What the form needs of the input element beyond the operations above.
    // The input type number (0 text, 1 password, 2 isindex, 3 checkbox, 4 radio, 5 submit, 6 reset, 7 file,
    // 8 hidden, 9 image, 10 button); -1 for every control that is no input element.
    virtual int formInputType() const { return -1; }
    // The chosen file of a file input, as the user or the page history gave it.
    virtual QString uploadFilePath() const { return QString(); }
    // The control could not give its entries (a file to upload could not be read, which it told the
    // user): the form data set is not sent.
    virtual bool formDataFailed() const { return false; }
    // The multipart encoder wrote the control's entries.
    virtual void clearUnsubmittedChange() { }
    // Another radio button of the group is being checked: uncheck this one in the same mode.
    virtual void uncheckForRadioGroup(bool defaultState) { Q_UNUSED(defaultState); }

    HTMLFormElementImpl* form() const { return m_form; }
    // Makes form the owner, leaving the previous one; the tree builder hands its open form to the controls
    // made by the factory, which are built without one.
    void joinForm(HTMLFormElementImpl* form);
    // Never null: the cached name, else the name attribute, else an empty string.
    DOMString name() const;
    void setName(const DOMString& value);
    bool disabled() const { return m_disabled; }
    bool readOnly() const { return m_readOnly; }
    void setDisabled(bool disabled);

    void dispatchChangeEvent();
    void dispatchSelectEvent();

    // The form that owns a control at this place: an ancestor form, or a form that precedes the
    // control's branch among the children of a table.
    HTMLFormElementImpl* findEnclosingForm() const;

    // The form's bookkeeping of past names and of its own destruction.
    bool hasRememberedNames() const { return m_rememberedNames; }
    void setRememberedNames(bool on) { m_rememberedNames = on; }
    void formDestroyed() { m_form = nullptr; }

protected:
    // The renderer when it hosts a widget.
    orvel::RenderWidget* widgetRenderer() const;
    QWidget* widget() const;

private:
    void joinFoundForm();
    void leaveForm();
    void disabledChanged();

    HTMLFormElementImpl* m_form = nullptr;
    DOMString m_cachedName;
    bool m_disabled = false;
    bool m_readOnly = false;
    bool m_rememberedNames = false;
};

// A synthetic left-button release at 0,0, dispatched at node as id (click, or mouseup then click).
void dispatchSyntheticRelease(NodeImpl* node, quint16 id);

} // namespace DOM

#endif
