#ifndef ORVEL_FORMS_HTML_INPUT_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_INPUT_ELEMENT_IMPL_H

#include "forms/html_generic_form_element_impl.h"

#include <QUrl>

namespace DOM {

// The input element. One class serves every input type; the type decides the renderer, how the
// value and the checked state behave, what clicks and keys do and what the input contributes to a
// form data set.
class HTMLInputElementImpl : public HTMLGenericFormElementImpl {
public:
    enum Type : quint16 {
        TEXT = 0,
        PASSWORD = 1,
        ISINDEX = 2,
        CHECKBOX = 3,
        RADIO = 4,
        SUBMIT = 5,
        RESET = 6,
        FILE = 7,
        HIDDEN = 8,
        IMAGE = 9,
        BUTTON = 10,
    };

    // Bits of the flag word; the type sits in bits 0 to 3.
    enum Flag : quint16 {
        ActivatedFlag = 1 << 4,
        CheckedFlag = 1 << 5,
        DefaultCheckedFlag = 1 << 6,
        FollowsDefaultFlag = 1 << 7,
        IndeterminateFlag = 1 << 8,
        TypeSeenFlag = 1 << 9,
        IsSubmitterFlag = 1 << 10,
        AutocompleteFlag = 1 << 11,
        SetUpDoneFlag = 1 << 12,
        ChangedSinceSubmitFlag = 1 << 13,
    };

    HTMLInputElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);
    ~HTMLInputElementImpl() override;

    quint32 id() const override;
    void defaultEventHandler(EventImpl* event) override;
    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    bool maintainsFormState() const override { return true; }
    QString formState() const override;
    void restoreFormState(const QString& state) override;
    void handleAttribute(AttributeEntry* entry) override;
    void copyStateFrom(ElementImpl* source) override;

    void resetToDefault() override;
    bool isListedInForm() const override { return inputType() != IMAGE; }
    bool isDefaultChoice() const override { return m_flags & DefaultCheckedFlag; }
    bool isHiddenControl() const override { return inputType() == HIDDEN; }
    bool appendFormData(QTextCodec* codec, FormDataEntries& entries, bool multipart) override;
    bool isTextEntryControl() const override;
    bool hasUnsubmittedChange() const override { return m_flags & ChangedSinceSubmitFlag; }
    int formInputType() const override { return inputType(); }
    QString uploadFilePath() const override;
    void clearUnsubmittedChange() override { setFlag(ChangedSinceSubmitFlag, false); }
    void uncheckForRadioGroup(bool defaultState) override;
    bool formDataFailed() const override { return m_uploadFailed; }

    Type inputType() const { return Type(m_flags & 0xF); }
    // The type keyword; the empty string for the isindex type.
    DOMString type() const;
    void setType(const DOMString& type);
    static Type typeForKeyword(const DOMString& keyword);

    DOMString value() const;
    void setValue(const DOMString& text);
    // The widget's own writes: a user edit in the line edit, or the file the user chose.
    void setValueFromWidget(const DOMString& text);
    DOMString defaultValue() const;

    bool checked() const;
    // defaultMode writes the default state (the checked attribute's), else the current state.
    void setChecked(bool state, bool defaultMode = false);
    bool indeterminate() const { return m_flags & IndeterminateFlag; }
    // Only scripts set it; it changes how a check box looks, not its value or what it submits.
    void setIndeterminate(bool state);
    bool autoComplete() const { return m_flags & AutocompleteFlag; }

    long maxLength() const { return m_maxLength; }
    int size() const { return m_size; }
    int clickX() const { return m_clickX; }
    int clickY() const { return m_clickY; }

    void select();
    void click();
    long selectionStart() const;
    long selectionEnd() const;
    void setSelectionStart(long offset);
    void setSelectionEnd(long offset);
    void setSelectionRange(long start, long end);
    DOMString placeholder() const;
    void setPlaceholder(const DOMString& text);

    // What stands for an image input: alt, title or value, else the translated "Submit".
    DOMString altText() const;
    // The caption of a push button; null for types without a default caption.
    DOMString buttonText() const;
    void activate();

    // The local file a file input uploads: the documents folder for a relative name found there,
    // else the value as a URL. Invalid when the value names nothing local.
    QUrl uploadFileUrl() const;

protected:
    void changeType(const DOMString& keyword);
    // The isindex element ignores the input's attributes.
    void handleControlAttribute(AttributeEntry* entry) { HTMLGenericFormElementImpl::handleAttribute(entry); }
    void setInputType(Type type) { m_flags = quint16((m_flags & ~0xF) | type); }

private:
    bool testFlag(Flag flag) const { return m_flags & flag; }
    void setFlag(Flag flag, bool on) { m_flags = on ? quint16(m_flags | flag) : quint16(m_flags & ~flag); }
    void uncheckOthersInGroup(bool defaultMode);
    void visibleCheckedStateChanged();
    void refreshRenderer();
    void setUpOnFirstAttach();
    bool appendFileContents(QTextCodec* codec, FormDataEntries& entries);

    DOMString m_value;
    int m_clickX = 0;
    qint16 m_maxLength = -1;
    qint16 m_size = 20;
    qint16 m_clickY = 0;
    quint16 m_flags = FollowsDefaultFlag | AutocompleteFlag;
    bool m_uploadFailed = false;
};

// The obsolete isindex element: a text input named "isindex" that keeps its type for life and
// takes its prompt from the text node before it.
class HTMLIsIndexElementImpl : public HTMLInputElementImpl {
public:
    HTMLIsIndexElementImpl(DocumentImpl* document, HTMLFormElementImpl* form = nullptr);

    quint32 id() const override;
    void handleAttribute(AttributeEntry* entry) override;

    DOMString prompt() const;
    void setPrompt(const DOMString& text);
};

} // namespace DOM

#endif
