#ifndef ORVEL_FORMS_HTML_FORM_ELEMENT_IMPL_H
#define ORVEL_FORMS_HTML_FORM_ELEMENT_IMPL_H

#include "core/element_mapping_cache.h"
#include "forms/html_generic_form_element_impl.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

class QTextCodec;

namespace DOM {

class HTMLCollectionImpl;
class HTMLImageElementImpl;

// The form element: its controls and images, the submission settings of its attributes, and
// submission, reset and implicit submission by Enter.
class HTMLFormElementImpl : public HTMLElementImpl {
public:
    enum FormFlag : quint16 {
        PostFlag = 1 << 0,
        MultipartFlag = 1 << 1,
        AutocompleteFlag = 1 << 2,
        InSubmitFlag = 1 << 3,
        SubmitRequestedFlag = 1 << 4,
        InResetFlag = 1 << 5,
        MisplacedFlag = 1 << 6,
        HasTextAreaFlag = 1 << 7,
        HasPasswordFlag = 1 << 8,
        MalformedFlag = 1 << 9,
    };

    // implicit: made by the tree builder for an isindex element outside any form.
    explicit HTMLFormElementImpl(DocumentImpl* document, bool implicit = false);
    ~HTMLFormElementImpl() override;

    quint32 id() const override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void handleAttribute(AttributeEntry* entry) override;
    void removeIdFromDocument(const DOMString& value) override;
    void addIdToDocument(const DOMString& value) override;

    // Controls answering isListedInForm.
    long length() const;
    DOMString action() const;
    DOMString target() const;
    DOMString enctype() const { return m_enctype; }
    void setEnctype(const DOMString& value);
    DOMString acceptCharset() const { return m_acceptCharset; }
    QString boundary() const { return m_boundary; }
    bool autoComplete() const { return m_flags & AutocompleteFlag; }
    bool isPost() const { return m_flags & PostFlag; }
    bool isMultipart() const { return m_flags & MultipartFlag; }
    bool isMisplaced() const { return m_flags & MisplacedFlag; }
    void setMisplaced(bool on);
    // Closed by the parser for itself, not by its own end tag; its block then gives no bottom margin.
    bool isMalformed() const { return m_flags & MalformedFlag; }
    void setMalformed(bool on) { setFormFlag(MalformedFlag, on); }
    quint16 formFlags() const { return m_flags; }

    // In the order they joined.
    const QVector<HTMLGenericFormElementImpl*>& controls() const;
    void addControl(HTMLGenericFormElementImpl* control);
    void removeControl(HTMLGenericFormElementImpl* control);
    const QVector<HTMLImageElementImpl*>& images() const { return m_images; }
    // A new collection of the form's controls, read from its own lists; the caller takes the reference.
    HTMLCollectionImpl* elements();
    void addImage(HTMLImageElementImpl* image);
    void removeImage(HTMLImageElementImpl* image);

    void rememberPastNames(HTMLGenericFormElementImpl* control);
    HTMLGenericFormElementImpl* controlByPastName(const DOMString& name) const;

    // Submission without the submit event (scripts, the public interface).
    void submit();
    // Submission by the user, with the submit event; true only when refused because a submission of
    // this form is under way.
    bool dispatchSubmit();
    void reset();
    void submitByEnterKey();
    // Unchecks the other radio buttons of radio's group in this form, in the same mode.
    void uncheckRadioGroup(HTMLGenericFormElementImpl* radio, bool defaultState);

    // The form data set; ok is false when the user refused an upload.
    QByteArray buildFormData(bool& ok);
    // text converted with codec; characters it cannot encode become decimal character references.
    static QByteArray encodeWithCodec(QTextCodec* codec, const QString& text);
    static QByteArray urlEncodeBytes(const QByteArray& bytes);
    // The members of set at or below root, in document order.
    static QVector<NodeImpl*> collectInDocumentOrder(NodeImpl* root, const QSet<NodeImpl*>& set);
    // The codec of a submission from accept-charset, the component's encoding and the fallbacks.
    QTextCodec* submissionCodec() const;

    // The password store's side of the form: the login fields it gathers before a submission and the
    // offer of them afterwards.
    void collectLoginFields();
    void offerLoginData();
    QMap<QString, QString>& loginData() { return m_loginData; }
    void setLoginFlags(bool hasTextArea, bool hasPassword);

private:
    void setFormFlag(FormFlag flag, bool on) { m_flags = on ? quint16(m_flags | flag) : quint16(m_flags & ~flag); }
    bool testFormFlag(FormFlag flag) const { return m_flags & flag; }
    void runSubmission();
    void setNameAttribute(const DOMString& value);

    void squeezeControls() const;

    // A control that leaves only clears its place; the holes are squeezed out before the list is read
    // or once they are half of it. A tree torn down in document order takes the first control each time,
    // and closing the gap then moved the whole rest of the list. Before m_leadingHoles all places are holes.
    mutable QVector<HTMLGenericFormElementImpl*> m_controls;
    mutable int m_controlHoles = 0;
    mutable int m_leadingHoles = 0;
    QVector<HTMLImageElementImpl*> m_images;
    DOMString m_target;
    DOMString m_enctype;
    QString m_boundary;
    DOMString m_acceptCharset;
    DOMString m_formName;
    quint16 m_flags;
    QMap<QString, QString> m_loginData;
    QHash<DOMString, HTMLGenericFormElementImpl*> m_pastNames;
};

} // namespace DOM

#endif
