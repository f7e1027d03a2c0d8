#ifndef ORVEL_BINDINGS_CSS_STYLE_SHEETS_H
#define ORVEL_BINDINGS_CSS_STYLE_SHEETS_H

// The script face of style sheets: sheets and CSS sheets with their rule editing, a document's list of
// sheets, media lists, rule lists, rules of every type, and the window's StyleSheet and CSSRule objects.

#include "bindings/dom_wrapper_object.h"

namespace DOM {
class CSSRuleImpl;
class CSSRuleListImpl;
class CSSStyleSheetImpl;
class DocumentImpl;
class MediaListImpl;
class StyleSheetImpl;
class StyleSheetListImpl;
} // namespace DOM

namespace Sarv {

class DOMStyleSheet : public DOMWrapperObject<DOM::StyleSheetImpl> {
public:
    enum { Type = 0, Disabled = 1, OwnerNode = 2, ParentStyleSheet = 3, Href = 4, Title = 5, Media = 6 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMStyleSheet(ExecState* exec, DOM::StyleSheetImpl* sheet);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);

protected:
    DOMStyleSheet(JSObject* prototype, DOM::StyleSheetImpl* sheet);
};

class DOMCSSStyleSheet : public DOMStyleSheet {
public:
    enum { OwnerRule = 0, CssRules = 1, Rules = 2, InsertRule = 3, DeleteRule = 4, AddRule = 5, RemoveRule = 6 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMCSSStyleSheet(ExecState* exec, DOM::CSSStyleSheetImpl* sheet);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMStyleSheet::getOwnPropertySlot;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMCSSStyleSheet* self, int token, const List& args, int& exceptionCode);

    DOM::CSSStyleSheetImpl* cssSheet() const;
};

class DOMStyleSheetProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMStyleSheetProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

class DOMCSSStyleSheetProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMCSSStyleSheetProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The window's StyleSheet: instanceof against it tests the prototype chain.
class DOMStyleSheetPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMStyleSheetPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// A document's sheets. Besides indices it answers the ids of the document's style elements with their
// sheets, and called with one argument it reads the property of that name.
class DOMStyleSheetList : public DOMObject {
public:
    enum { Item = 0, Length = 1 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMStyleSheetList(ExecState* exec, DOM::StyleSheetListImpl* list, DOM::DocumentImpl* document);
    ~DOMStyleSheetList() override;

    bool toBoolean(ExecState*) const override { return true; }
    bool implementsCall() const override { return true; }
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(
        ExecState* exec, DOMStyleSheetList* self, int token, const List& args, int& exceptionCode);

    DOM::StyleSheetListImpl* impl() const { return m_list; }
    DOM::DocumentImpl* document() const { return m_document; }

private:
    DOM::StyleSheetListImpl* m_list;
    DOM::DocumentImpl* m_document;
};

class DOMMediaList : public DOMWrapperObject<DOM::MediaListImpl> {
public:
    enum { MediaText = 0, Length = 1, Item = 2, DeleteMedium = 3, AppendMedium = 4 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMMediaList(ExecState* exec, DOM::MediaListImpl* list);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMMediaList* self, int token, const List& args, int& exceptionCode);
};

class DOMMediaListProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMMediaListProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class DOMCSSRuleList : public DOMWrapperObject<DOM::CSSRuleListImpl> {
public:
    enum { Item = 0, Length = 1 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    DOMCSSRuleList(ExecState* exec, DOM::CSSRuleListImpl* list);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;

    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMCSSRuleList* self, int token, const List& args, int& exceptionCode);
};

// One wrapper class for rules of every type; its class record, and with it the names it answers, follows
// the rule's type.
class DOMCSSRule : public DOMWrapperObject<DOM::CSSRuleImpl> {
public:
    enum {
        ParentStyleSheet = 0,
        Type = 1,
        CssText = 2,
        ParentRule = 3,
        StyleRuleSelectorText = 4,
        StyleRuleStyle = 5,
        MediaRuleMedia = 6,
        MediaRuleInsertRule = 7,
        MediaRuleDeleteRule = 8,
        MediaRuleCssRules = 9,
        FontFaceRuleStyle = 10,
        PageRuleSelectorText = 11,
        PageRuleStyle = 12,
        ImportRuleHref = 13,
        ImportRuleMedia = 14,
        ImportRuleStyleSheet = 15,
        CharsetRuleEncoding = 16,
        NamespaceRuleNamespaceURI = 17,
        NamespaceRulePrefix = 18,
    };

    // The base record; the record of each rule class has it as parent.
    static const ClassInfo info;
    const ClassInfo* classInfo() const override;

    DOMCSSRule(ExecState* exec, DOM::CSSRuleImpl* rule);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    static JSValue callMethod(ExecState* exec, DOMCSSRule* self, int token, const List& args, int& exceptionCode);
};

// The window's CSSRule: the rule-type constants. It is neither callable nor a constructor, and instanceof
// against it is a type error.
class CSSRuleConstructor : public DOMConstantTableObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit CSSRuleConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The one wrapper of each object in the executing interpreter; null for none. A CSS sheet gets the CSS
// sheet wrapper, any other sheet the plain one.
JSValue wrapStyleSheet(ExecState* exec, DOM::StyleSheetImpl* sheet);
JSValue wrapStyleSheetList(ExecState* exec, DOM::StyleSheetListImpl* list, DOM::DocumentImpl* document);
JSValue wrapMediaList(ExecState* exec, DOM::MediaListImpl* list);
JSValue wrapRuleList(ExecState* exec, DOM::CSSRuleListImpl* list);
JSValue wrapRule(ExecState* exec, DOM::CSSRuleImpl* rule);

} // namespace Sarv

#endif
