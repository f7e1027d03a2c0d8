#ifndef ORVEL_CSS_CSS_STYLE_SHEET_IMPL_H
#define ORVEL_CSS_CSS_STYLE_SHEET_IMPL_H

#include "core/name_id_table.h"
#include "css/style_base_impl.h"

#include <QList>

namespace DOM {

class CSSNamespaceRuleImpl;
class CSSRuleImpl;
class CSSRuleListImpl;
class DocumentImpl;
class MediaListImpl;
class NodeImpl;

class StyleSheetImpl : public StyleListImpl {
public:
    StyleSheetImpl(StyleBaseImpl* parent, const DOMString& href);
    StyleSheetImpl(NodeImpl* ownerNode, const DOMString& href);
    ~StyleSheetImpl() override;

    bool isStyleSheet() const override { return true; }
    virtual DOMString type() const { return DOMString(); }

    NodeImpl* ownerNode() const { return m_ownerNode; }
    // The owner is going away while scripts or hosts may still hold the sheet.
    void clearOwnerNode() { m_ownerNode = nullptr; }
    StyleSheetImpl* parentStyleSheet() const;
    const DOMString& href() const { return m_href; }
    void setHref(const DOMString& href) { m_href = href; }
    const DOMString& title() const { return m_title; }
    void setTitle(const DOMString& title) { m_title = title; }
    MediaListImpl* media() const { return m_media; }
    void setMedia(MediaListImpl* media);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);

protected:
    NodeImpl* m_ownerNode = nullptr;
    DOMString m_href;
    DOMString m_title;
    MediaListImpl* m_media = nullptr;
    bool m_disabled = false;
};

class CSSStyleSheetImpl : public StyleSheetImpl {
public:
    enum { IndexSizeError = 1, SyntaxError = 1000 };

    CSSStyleSheetImpl(NodeImpl* ownerNode, const DOMString& href = DOMString(), bool implicit = false);
    // The sheet of an @import rule (document from the parent's sheet), or a free-standing sheet.
    CSSStyleSheetImpl(StyleBaseImpl* parent, const DOMString& href = DOMString());
    ~CSSStyleSheetImpl() override;

    bool isCSSStyleSheet() const override { return true; }
    DOMString type() const override { return DOMString("text/css"); }
    bool parseString(const DOMString& text, bool strict = true) override;
    void updateLoadedState() override;
    void registerPendingLoad() override;

    DocumentImpl* document() const { return m_document; }
    bool implicit() const { return m_implicit; }
    bool loaded() const { return m_loaded; }
    CSSRuleImpl* ownerRule() const;
    // Unreferenced; the caller takes the reference.
    CSSRuleListImpl* cssRules(bool omitCharsetRules = false);
    unsigned insertRule(const DOMString& rule, unsigned index, int& exceptionCode);
    void deleteRule(unsigned index, int& exceptionCode);

    void appendNamespaceRule(CSSNamespaceRuleImpl* rule);
    void resolveNamespace(NamespaceIdRef& slot, const DOMString& prefix);
    quint16 defaultNamespace() const { return m_defaultNamespace.id(); }

    bool isLoading();
    const DOMString& charset() const { return m_charset; }
    void setCharset(const DOMString& charset) { m_charset = charset; }

private:
    void rebuildNamespaces();
    void namespaceRulesChanged(CSSRuleImpl* rule);
    void changed();

    DocumentImpl* m_document = nullptr;
    bool m_implicit = false;
    bool m_loaded = false;
    NamespaceIdRef m_defaultNamespace;
    QList<CSSNamespaceRuleImpl*>* m_namespaces = nullptr;
    DOMString m_charset;
};

// The sheets of a document as the object model shows them.
class StyleSheetListImpl : public orvel::Shared<StyleSheetListImpl> {
public:
    explicit StyleSheetListImpl(DocumentImpl* document = nullptr)
        : m_document(document)
    {
    }
    ~StyleSheetListImpl();

    void add(StyleSheetImpl* sheet);
    void remove(StyleSheetImpl* sheet);
    // Implicit CSS sheets are not counted.
    unsigned length() const;
    StyleSheetImpl* item(unsigned index) const;

    const QList<StyleSheetImpl*>& sheets() const { return m_sheets; }
    // The document's destructor calls this: a list that scripts or hosts still hold then stops asking
    // the document for rebuilds instead of reaching a freed one.
    void clearDocument() { m_document = nullptr; }

private:
    void bringUpToDate() const;

    QList<StyleSheetImpl*> m_sheets;
    DocumentImpl* m_document;
};

} // namespace DOM

#endif
