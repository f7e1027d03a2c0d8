#ifndef ORVEL_FORMS_HTML_TEXT_AREA_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_TEXT_AREA_ELEMENT_IMPL_H

#include "forms/html_generic_form_element_impl.h"

#include <QString>

namespace orvel {
class RenderTextArea;
}

namespace DOM {

// The textarea element. Its default value is its child text; its current value lives in the element
// while there is no widget and is read back from the widget while there is one.
class HTMLTextAreaElementImpl : public HTMLGenericFormElementImpl {
public:
    enum WrapMode { WrapOff = 0, WrapSoft = 1, WrapHard = 2 };
    enum StateBit : quint8 {
        WidgetChangedBit = 1 << 0,
        ChangedSinceSubmitBit = 1 << 1,
        ValueInitialisedBit = 1 << 2,
        // The value was set by script, by the host or by the user: the child text no longer sets it,
        // until the control is reset.
        ValueDirtyBit = 1 << 3,
    };

    explicit HTMLTextAreaElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLTextAreaElementImpl() override;

    quint32 id() const override;
    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    bool maintainsFormState() const override { return true; }
    QString formState() const override;
    void restoreFormState(const QString& state) override;
    void childrenChanged() override;
    void handleAttribute(AttributeEntry* entry) override;
    void resetToDefault() override;
    bool isListedInForm() const override { return true; }
    bool appendFormData(QTextCodec* codec, FormDataEntries& entries, bool multipart) override;
    bool isTextEntryControl() const override { return true; }
    bool hasUnsubmittedChange() const override { return m_state & ChangedSinceSubmitBit; }
    void clearUnsubmittedChange() override { m_state &= quint8(~ChangedSinceSubmitBit); }

    // The child text, less one leading line break.
    DOMString defaultValue() const;
    void setDefaultValue(const DOMString& text);
    DOMString value() const;
    // Line breaks are stored as LF only. The value is dirty from then on.
    void setValue(const DOMString& text);
    void select();
    long selectionStart() const;
    long selectionEnd() const;
    void setSelectionStart(long offset);
    void setSelectionEnd(long offset);
    void setSelectionRange(long start, long end);
    long textLength() const { return long(value().length()); }
    DOMString placeholder() const;
    void setPlaceholder(const DOMString& text);
    DOMString type() const { return DOMString("textarea"); }

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    int wrap() const { return m_wrap; }
    quint8 stateBits() const { return m_state; }

    // What the text-edit widget reports back: a change of its text, and its text when it goes away.
    void widgetTextChanged(const QString& widgetText);
    void setCachedValue(const QString& text) { m_value = text; }
    // The widget's edits have been announced by a change event.
    void clearWidgetChanged() { m_state &= quint8(~WidgetChangedBit); }

private:
    orvel::RenderTextArea* textAreaRenderer() const;
    // Stores and shows the value, leaving the dirty mark as it is.
    void applyValue(const DOMString& text);

    int m_rows = 2;
    int m_cols = 20;
    int m_wrap = WrapSoft;
    mutable QString m_value;
    mutable quint8 m_state = 0;
    // Set while applyValue puts the value into the widget, whose change notice is then no edit.
    bool m_showingValue = false;
};

} // namespace DOM

#endif
