#ifndef ORVEL_DOM_API_CSS_STYLE_SHEET_H
#define ORVEL_DOM_API_CSS_STYLE_SHEET_H

// Handles of the CSS object model: style sheets and their lists, media lists, the style views
// of link elements and documents, rules, rule lists and declaration blocks. Each holds one
// counted reference to its implementation object. Operations on a null handle never reach the
// engine: getters answer null, 0 or false, and everything else does nothing.

#include "core/dom_string.h"

#include <QUrl>

namespace DOM {

class CSSCharsetRuleImpl;
class CSSFontFaceRuleImpl;
class CSSImportRuleImpl;
class CSSMediaRuleImpl;
class CSSNamespaceRuleImpl;
class CSSPageRuleImpl;
class CSSRule;
class CSSRuleImpl;
class CSSRuleList;
class CSSRuleListImpl;
class CSSStyleDeclarationImpl;
class CSSStyleRuleImpl;
class CSSStyleSheetImpl;
class CSSUnknownRuleImpl;
class CSSValue;
class Document;
class MediaListImpl;
class Node;
class NodeImpl;
class StyleListImpl;
class StyleSheetImpl;
class StyleSheetListImpl;

class ORVEL_EXPORT MediaList {
public:
    MediaList();
    MediaList(const MediaList& other);
    MediaList(MediaListImpl* impl);
    MediaList& operator=(const MediaList& other);
    ~MediaList();

    DOMString mediaText() const;
    // The media-list operations throw DOMException with the engine's code unchanged.
    void setMediaText(const DOMString& value);
    unsigned long length() const;
    DOMString item(unsigned long index) const;
    void deleteMedium(const DOMString& oldMedium);
    void appendMedium(const DOMString& newMedium);

    MediaListImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    MediaListImpl* impl;
};

class ORVEL_EXPORT StyleSheet {
public:
    StyleSheet();
    StyleSheet(const StyleSheet& other);
    StyleSheet(StyleSheetImpl* impl);
    StyleSheet& operator=(const StyleSheet& other);
    ~StyleSheet();

    // "text/css" for a CSS sheet.
    DOMString type() const;
    bool disabled() const;
    void setDisabled(bool disabled);
    Node ownerNode() const;
    StyleSheet parentStyleSheet() const;
    DOMString href() const;
    DOMString title() const;
    MediaList media() const;
    bool isCSSStyleSheet() const;
    QUrl baseUrl();

    StyleSheetImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

protected:
    StyleSheetImpl* impl;
};

class ORVEL_EXPORT CSSStyleSheet : public StyleSheet {
public:
    CSSStyleSheet();
    CSSStyleSheet(const CSSStyleSheet& other);
    // Null unless the other sheet is a CSS sheet.
    CSSStyleSheet(const StyleSheet& other);
    CSSStyleSheet(CSSStyleSheetImpl* impl);
    CSSStyleSheet& operator=(const CSSStyleSheet& other);
    CSSStyleSheet& operator=(const StyleSheet& other);
    ~CSSStyleSheet();

    CSSRule ownerRule() const;
    // A live view of the sheet's rules, the charset rule included.
    CSSRuleList cssRules() const;
    // Throws DOMException 1 for an index beyond the end, CSSException SYNTAX_ERR for text
    // that is not a rule.
    unsigned long insertRule(const DOMString& rule, unsigned long index);
    // Throws DOMException 1 for an index out of range.
    void deleteRule(unsigned long index);
    DOMString charset() const;

private:
    CSSStyleSheetImpl* sheet() const;
};

class ORVEL_EXPORT StyleSheetList {
public:
    StyleSheetList();
    StyleSheetList(const StyleSheetList& other);
    StyleSheetList(StyleSheetListImpl* impl);
    StyleSheetList& operator=(const StyleSheetList& other);
    ~StyleSheetList();

    unsigned long length() const;
    StyleSheet item(unsigned long index);

    StyleSheetListImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    StyleSheetListImpl* impl;
};

// The sheet of a link or style element.
class ORVEL_EXPORT LinkStyle {
public:
    LinkStyle();
    LinkStyle(const LinkStyle& other);
    LinkStyle& operator=(const LinkStyle& other);
    // Takes the node only when it is a link or style element; null otherwise.
    LinkStyle& operator=(const Node& other);
    ~LinkStyle();

    StyleSheet sheet();
    bool isNull() const { return !node; }

private:
    NodeImpl* node;
};

class ORVEL_EXPORT DocumentStyle {
public:
    DocumentStyle();
    DocumentStyle(const DocumentStyle& other);
    DocumentStyle& operator=(const DocumentStyle& other);
    DocumentStyle& operator=(const Document& other);
    ~DocumentStyle();

    // The document's own list: it follows later changes of the document's sheets.
    StyleSheetList styleSheets() const;
    DOMString preferredStylesheetSet() const;
    DOMString selectedStylesheetSet() const;
    void setSelectedStylesheetSet(const DOMString& name);

    bool isNull() const { return !doc; }

private:
    NodeImpl* doc;
};

class ORVEL_EXPORT CSSStyleDeclaration {
public:
    CSSStyleDeclaration();
    CSSStyleDeclaration(const CSSStyleDeclaration& other);
    CSSStyleDeclaration(CSSStyleDeclarationImpl* impl);
    CSSStyleDeclaration& operator=(const CSSStyleDeclaration& other);
    ~CSSStyleDeclaration();

    DOMString cssText() const;
    void setCssText(const DOMString& text);
    DOMString getPropertyValue(const DOMString& propertyName) const;
    CSSValue getPropertyCSSValue(const DOMString& propertyName) const;
    DOMString removeProperty(const DOMString& propertyName);
    // "important" or the empty string.
    DOMString getPropertyPriority(const DOMString& propertyName) const;
    // An empty or null value removes the property; a priority containing "important" in any
    // case makes it important. Never throws.
    void setProperty(const DOMString& propertyName, const DOMString& value, const DOMString& priority);
    unsigned long length() const;
    DOMString item(unsigned long index) const;
    CSSRule parentRule() const;

    CSSStyleDeclarationImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    CSSStyleDeclarationImpl* impl;
};

class ORVEL_EXPORT CSSRule {
public:
    enum RuleType {
        UNKNOWN_RULE = 0,
        STYLE_RULE = 1,
        CHARSET_RULE = 2,
        IMPORT_RULE = 3,
        MEDIA_RULE = 4,
        FONT_FACE_RULE = 5,
        PAGE_RULE = 6,
        NAMESPACE_RULE = 10,
    };

    CSSRule();
    CSSRule(const CSSRule& other);
    CSSRule(CSSRuleImpl* impl);
    CSSRule& operator=(const CSSRule& other);
    ~CSSRule();

    // 0 on a null handle.
    unsigned short type() const;
    DOMString cssText() const;
    // Rules are not replaced from text: the rule stays as it is.
    void setCssText(const DOMString& text);
    CSSStyleSheet parentStyleSheet() const;
    CSSRule parentRule() const;

    CSSRuleImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

protected:
    // Takes the other rule when it is not null and of the given type; becomes null otherwise.
    void assignOther(const CSSRule& other, RuleType type);

    CSSRuleImpl* impl;
};

class ORVEL_EXPORT CSSStyleRule : public CSSRule {
public:
    CSSStyleRule();
    CSSStyleRule(const CSSStyleRule& other);
    CSSStyleRule(const CSSRule& other);
    CSSStyleRule(CSSStyleRuleImpl* impl);
    CSSStyleRule& operator=(const CSSStyleRule& other);
    CSSStyleRule& operator=(const CSSRule& other);
    ~CSSStyleRule();

    // The selectors joined by ", ".
    DOMString selectorText() const;
    void setSelectorText(const DOMString& text);
    CSSStyleDeclaration style() const;
};

class ORVEL_EXPORT CSSCharsetRule : public CSSRule {
public:
    CSSCharsetRule();
    CSSCharsetRule(const CSSCharsetRule& other);
    CSSCharsetRule(const CSSRule& other);
    CSSCharsetRule(CSSCharsetRuleImpl* impl);
    CSSCharsetRule& operator=(const CSSCharsetRule& other);
    CSSCharsetRule& operator=(const CSSRule& other);
    ~CSSCharsetRule();

    DOMString encoding() const;
    // Replaces the stored text only; nothing is parsed again.
    void setEncoding(const DOMString& encoding);
};

class ORVEL_EXPORT CSSImportRule : public CSSRule {
public:
    CSSImportRule();
    CSSImportRule(const CSSImportRule& other);
    CSSImportRule(const CSSRule& other);
    CSSImportRule(CSSImportRuleImpl* impl);
    CSSImportRule& operator=(const CSSImportRule& other);
    CSSImportRule& operator=(const CSSRule& other);
    ~CSSImportRule();

    DOMString href() const;
    MediaList media() const;
    // Null while the rule holds no sheet.
    CSSStyleSheet styleSheet() const;
};

class ORVEL_EXPORT CSSMediaRule : public CSSRule {
public:
    CSSMediaRule();
    CSSMediaRule(const CSSMediaRule& other);
    CSSMediaRule(const CSSRule& other);
    CSSMediaRule(CSSMediaRuleImpl* impl);
    CSSMediaRule& operator=(const CSSMediaRule& other);
    CSSMediaRule& operator=(const CSSRule& other);
    ~CSSMediaRule();

    MediaList media() const;
    CSSRuleList cssRules() const;
    // 0 when the text is not a rule or the index is beyond the end; never throws.
    unsigned long insertRule(const DOMString& rule, unsigned long index);
    // An index out of range is ignored.
    void deleteRule(unsigned long index);
};

class ORVEL_EXPORT CSSFontFaceRule : public CSSRule {
public:
    CSSFontFaceRule();
    CSSFontFaceRule(const CSSFontFaceRule& other);
    CSSFontFaceRule(const CSSRule& other);
    CSSFontFaceRule(CSSFontFaceRuleImpl* impl);
    CSSFontFaceRule& operator=(const CSSFontFaceRule& other);
    CSSFontFaceRule& operator=(const CSSRule& other);
    ~CSSFontFaceRule();

    CSSStyleDeclaration style() const;
};

class ORVEL_EXPORT CSSPageRule : public CSSRule {
public:
    CSSPageRule();
    CSSPageRule(const CSSPageRule& other);
    CSSPageRule(const CSSRule& other);
    CSSPageRule(CSSPageRuleImpl* impl);
    CSSPageRule& operator=(const CSSPageRule& other);
    CSSPageRule& operator=(const CSSRule& other);
    ~CSSPageRule();

    // Page selectors are not kept: a null string.
    DOMString selectorText() const;
    void setSelectorText(const DOMString& text);
    CSSStyleDeclaration style() const;
};

class ORVEL_EXPORT CSSNamespaceRule : public CSSRule {
public:
    CSSNamespaceRule();
    CSSNamespaceRule(const CSSNamespaceRule& other);
    CSSNamespaceRule(const CSSRule& other);
    CSSNamespaceRule(CSSNamespaceRuleImpl* impl);
    CSSNamespaceRule& operator=(const CSSNamespaceRule& other);
    CSSNamespaceRule& operator=(const CSSRule& other);
    ~CSSNamespaceRule();

    DOMString namespaceURI() const;
    DOMString prefix() const;
};

// The engine makes no rule of this kind; the handle holds one only when it is given one.
class ORVEL_EXPORT CSSUnknownRule : public CSSRule {
public:
    CSSUnknownRule();
    CSSUnknownRule(const CSSUnknownRule& other);
    CSSUnknownRule(const CSSRule& other);
    CSSUnknownRule(CSSUnknownRuleImpl* impl);
    CSSUnknownRule& operator=(const CSSUnknownRule& other);
    CSSUnknownRule& operator=(const CSSRule& other);
    ~CSSUnknownRule();
};

class ORVEL_EXPORT CSSRuleList {
public:
    CSSRuleList();
    CSSRuleList(const CSSRuleList& other);
    CSSRuleList(CSSRuleListImpl* impl);
    // A snapshot of the rules among the style list's children; a null list gives an empty
    // list, not a null handle.
    CSSRuleList(StyleListImpl* list);
    CSSRuleList& operator=(const CSSRuleList& other);
    ~CSSRuleList();

    unsigned long length() const;
    CSSRule item(unsigned long index);

    CSSRuleListImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    CSSRuleListImpl* impl;
};

} // namespace DOM

#endif
