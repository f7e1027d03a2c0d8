#ifndef ORVEL_CSS_CSS_RULE_IMPL_H
#define ORVEL_CSS_CSS_RULE_IMPL_H

#include "css/style_base_impl.h"
#include "loader/cached_object.h"

#include <QList>

namespace orvel {
class CachedCSSStyleSheet;
}

namespace DOM {

class CSSRuleListImpl;
class CSSStyleDeclarationImpl;
class CSSStyleSheetImpl;
class MediaListImpl;
class ParsedSelector;

// A rule's parent is the sheet it belongs to, or the @media rule it stands in.
class CSSRuleImpl : public StyleBaseImpl {
public:
    enum Type : quint16 {
        UNKNOWN_RULE = 0,
        STYLE_RULE = 1,
        CHARSET_RULE = 2,
        IMPORT_RULE = 3,
        MEDIA_RULE = 4,
        FONT_FACE_RULE = 5,
        PAGE_RULE = 6,
        NAMESPACE_RULE = 10,
    };
    enum { IndexSizeError = 1, NoModificationAllowed = 7, SyntaxError = 1000 };

    CSSRuleImpl(StyleBaseImpl* parent, Type type)
        : StyleBaseImpl(parent)
        , m_type(type)
    {
    }

    bool isRule() const override { return true; }
    virtual DOMString cssText() const { return DOMString(); }
    virtual void load() { }

    Type type() const { return Type(m_type); }
    CSSStyleSheetImpl* parentStyleSheet() const;
    CSSRuleImpl* parentRule() const;
    // Rules are not replaced by text; the call reports that rather than doing nothing quietly.
    void setCssText(const DOMString& text, int& exceptionCode);

private:
    quint16 m_type;
};

class CSSStyleRuleImpl : public CSSRuleImpl {
public:
    explicit CSSStyleRuleImpl(StyleBaseImpl* parent);
    ~CSSStyleRuleImpl() override;

    bool isStyleRule() const override { return true; }
    DOMString cssText() const override;

    CSSStyleDeclarationImpl* declaration() const { return m_style; }
    void setDeclaration(CSSStyleDeclarationImpl* block);
    // The selector chains of the rule, in their order.
    int selectorCount() const { return m_selectorCount; }
    ParsedSelector* selectorAt(int index) const { return chains()[index]; }
    // Takes ownership of the chains, in place of those held before.
    void setSelectors(ParsedSelector* const* chains, int count);
    DOMString selectorText() const;
    void setSelectorText(const DOMString& text, int& exceptionCode);

private:
    ParsedSelector* const* chains() const { return m_selectorCount == 1 ? &m_onlySelector : m_selectorBlock; }
    void deleteSelectors();

    CSSStyleDeclarationImpl* m_style = nullptr;
    // A sheet has thousands of rules, most of one selector: that one is held in place, more in a
    // block from the pool, so that a rule costs no heap block for its selectors.
    union {
        ParsedSelector* m_onlySelector;
        ParsedSelector** m_selectorBlock = nullptr;
    };
    int m_selectorCount = 0;
};

class CSSCharsetRuleImpl : public CSSRuleImpl {
public:
    CSSCharsetRuleImpl(StyleBaseImpl* parent, const DOMString& encoding)
        : CSSRuleImpl(parent, CHARSET_RULE)
        , m_encoding(encoding)
    {
    }
    bool isCharsetRule() const override { return true; }
    DOMString cssText() const override;
    const DOMString& encoding() const { return m_encoding; }
    void setEncoding(const DOMString& encoding) { m_encoding = encoding; }

private:
    DOMString m_encoding;
};

class CSSImportRuleImpl : public orvel::CachedObjectClient, public CSSRuleImpl {
public:
    CSSImportRuleImpl(StyleBaseImpl* parent, const DOMString& href, MediaListImpl* media);
    CSSImportRuleImpl(StyleBaseImpl* parent, const DOMString& href, const DOMString& mediaText);
    ~CSSImportRuleImpl() override;

    bool isImportRule() const override { return true; }
    DOMString cssText() const override;
    void load() override;
    void updateLoadedState() override;

    void setStyleSheet(
        const DOMString& url, const DOMString& sheet, const DOMString& charset, const DOMString& mimeType) override;
    void error(int code, const QString& message) override;

    const DOMString& href() const { return m_href; }
    MediaListImpl* media() const { return m_media; }
    CSSStyleSheetImpl* styleSheet() const { return m_styleSheet; }
    bool isLoading() const;

private:
    void init(MediaListImpl* media);
    void releaseStyleSheet();

    DOMString m_href;
    MediaListImpl* m_media = nullptr;
    CSSStyleSheetImpl* m_styleSheet = nullptr;
    orvel::CachedCSSStyleSheet* m_cachedSheet = nullptr;
    bool m_loading = false;
};

class CSSMediaRuleImpl : public CSSRuleImpl {
public:
    // Takes a reference to both; either may be null (an empty rule list is made then).
    CSSMediaRuleImpl(StyleBaseImpl* parent, MediaListImpl* media, CSSRuleListImpl* rules);
    explicit CSSMediaRuleImpl(StyleBaseImpl* parent);
    CSSMediaRuleImpl(StyleBaseImpl* parent, const DOMString& mediaText);
    ~CSSMediaRuleImpl() override;

    bool isMediaRule() const override { return true; }
    DOMString cssText() const override;

    MediaListImpl* media() const { return m_media; }
    CSSRuleListImpl* cssRules() const { return m_rules; }
    unsigned append(CSSRuleImpl* rule);
    // Report IndexSizeError or SyntaxError like the sheet's own rule editing.
    unsigned insertRule(const DOMString& rule, unsigned index, int& exceptionCode);
    void deleteRule(unsigned index, int& exceptionCode);

private:
    void changed();

    MediaListImpl* m_media = nullptr;
    CSSRuleListImpl* m_rules = nullptr;
};

class CSSFontFaceRuleImpl : public CSSRuleImpl {
public:
    explicit CSSFontFaceRuleImpl(StyleBaseImpl* parent)
        : CSSRuleImpl(parent, FONT_FACE_RULE)
    {
    }
    ~CSSFontFaceRuleImpl() override;
    bool isFontFaceRule() const override { return true; }
    DOMString cssText() const override;
    CSSStyleDeclarationImpl* declaration() const { return m_style; }
    void setDeclaration(CSSStyleDeclarationImpl* block);

private:
    CSSStyleDeclarationImpl* m_style = nullptr;
};

class CSSPageRuleImpl : public CSSRuleImpl {
public:
    explicit CSSPageRuleImpl(StyleBaseImpl* parent)
        : CSSRuleImpl(parent, PAGE_RULE)
    {
    }
    ~CSSPageRuleImpl() override;
    bool isPageRule() const override { return true; }
    CSSStyleDeclarationImpl* declaration() const { return m_style; }
    void setDeclaration(CSSStyleDeclarationImpl* block);
    DOMString selectorText() const { return DOMString(); }
    void setSelectorText(const DOMString& text, int& exceptionCode);

private:
    CSSStyleDeclarationImpl* m_style = nullptr;
};

class CSSNamespaceRuleImpl : public CSSRuleImpl {
public:
    CSSNamespaceRuleImpl(StyleBaseImpl* parent, const DOMString& prefix, const DOMString& namespaceURI)
        : CSSRuleImpl(parent, NAMESPACE_RULE)
        , m_prefix(prefix)
        , m_namespaceURI(namespaceURI)
    {
    }
    const DOMString& prefix() const { return m_prefix; }
    const DOMString& namespaceURI() const { return m_namespaceURI; }

private:
    DOMString m_prefix;
    DOMString m_namespaceURI;
};

// A list of rules: a live view of a sheet's children, or rules of its own (an @media rule's,
// or a snapshot of a sheet).
class CSSRuleListImpl : public orvel::Shared<CSSRuleListImpl> {
public:
    CSSRuleListImpl() = default;
    CSSRuleListImpl(StyleListImpl* list, bool omitCharsetRules);
    ~CSSRuleListImpl();

    unsigned length() const;
    CSSRuleImpl* item(unsigned index) const;
    // Each takes a reference.
    void append(CSSRuleImpl* rule);
    // The index, or 0 when the index is beyond the end or the rule is null.
    unsigned insertRule(CSSRuleImpl* rule, unsigned index);
    void deleteRule(unsigned index);

private:
    StyleListImpl* m_list = nullptr;
    QList<CSSRuleImpl*> m_rules;
};

} // namespace DOM

#endif
