/*
 * Exposes style sheets, sheet lists, media lists and CSS rules to scripts as wrappers around the
 * DOM implementation objects. The wrap functions turn null into script null and otherwise go
 * through the ScriptInterpreter wrapper cache. A lookup enters getOwnPropertySlot, which searches
 * a static table, then indices or ids where the object has them, then DOMObject. The token of a
 * table entry selects the case in getValueProperty, putValueProperty or callMethod. Results that
 * are DOM objects go back through the wrap functions, which is how a script walks from a sheet to
 * its rules and their declarations.
 */
#include "bindings/css_style_sheets.h"

#include "bindings/css_declarations.h"
#include "bindings/dom_node.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_list_impl.h"
#include "html/html_style_element_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

#include "css_charset_rule.table.h"
#include "css_font_face_rule.table.h"
#include "css_import_rule.table.h"
#include "css_media_rule.table.h"
#include "css_namespace_rule.table.h"
#include "css_page_rule.table.h"
#include "css_rule.table.h"
#include "css_rule_constants.table.h"
#include "css_rule_list.table.h"
#include "css_style_rule.table.h"
#include "css_style_sheet.table.h"
#include "css_style_sheet_proto.table.h"
#include "media_list.table.h"
#include "media_list_proto.table.h"
#include "style_sheet.table.h"
#include "style_sheet_list.table.h"

namespace Sarv {

const ClassInfo DOMStyleSheet::info = {"StyleSheet", nullptr, &DOMStyleSheetTable, nullptr};
const ClassInfo DOMCSSStyleSheet::info = {"CSSStyleSheet", nullptr, &DOMCSSStyleSheetTable, nullptr};
const ClassInfo DOMStyleSheetProto::info = {"StyleSheet", nullptr, nullptr, nullptr};
const ClassInfo DOMCSSStyleSheetProto::info = {"DOMCSSStyleSheet", nullptr, &DOMCSSStyleSheetProtoTable, nullptr};
const ClassInfo DOMStyleSheetPseudoCtor::info = {"StyleSheet", nullptr, nullptr, nullptr};
const ClassInfo DOMStyleSheetList::info = {"StyleSheetList", nullptr, &DOMStyleSheetListTable, nullptr};
const ClassInfo DOMMediaList::info = {"MediaList", nullptr, &DOMMediaListTable, nullptr};
const ClassInfo DOMMediaListProto::info = {"DOMMediaList", nullptr, &DOMMediaListProtoTable, nullptr};
const ClassInfo DOMCSSRuleList::info = {"CSSRuleList", nullptr, &DOMCSSRuleListTable, nullptr};
const ClassInfo DOMCSSRule::info = {"CSSRule", nullptr, &DOMCSSRuleTable, nullptr};
const ClassInfo CSSRuleConstructor::info = {"CSSRuleConstructor", nullptr, &CSSRuleConstructorTable, nullptr};

namespace {

using DOM::CSSRuleImpl;

// The rule kinds share the wrapper class DOMCSSRule and differ in these records: each has its own
// class name and property table and refers to DOMCSSRule::info. DOMCSSRule::classInfo chooses
// among them by the type of the wrapped rule.
const ClassInfo styleRuleInfo = {"CSSStyleRule", &DOMCSSRule::info, &DOMCSSStyleRuleTable, nullptr};
const ClassInfo charsetRuleInfo = {"CSSCharsetRule", &DOMCSSRule::info, &DOMCSSCharsetRuleTable, nullptr};
const ClassInfo importRuleInfo = {"CSSImportRule", &DOMCSSRule::info, &DOMCSSImportRuleTable, nullptr};
const ClassInfo mediaRuleInfo = {"CSSMediaRule", &DOMCSSRule::info, &DOMCSSMediaRuleTable, nullptr};
const ClassInfo fontFaceRuleInfo = {"CSSFontFaceRule", &DOMCSSRule::info, &DOMCSSFontFaceRuleTable, nullptr};
const ClassInfo pageRuleInfo = {"CSSPageRule", &DOMCSSRule::info, &DOMCSSPageRuleTable, nullptr};
const ClassInfo namespaceRuleInfo = {"CSSNamespaceRule", &DOMCSSRule::info, &DOMCSSNamespaceRuleTable, nullptr};

// Indices travel as 32-bit integers and are taken unsigned, so a negative one lies beyond every end.
unsigned indexArgument(ExecState* exec, const JSValue& value)
{
    return unsigned(value.toInt32(exec));
}

JSValue sheetListItemGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    const auto* list = static_cast<DOMStyleSheetList*>(slot.slotBase());
    return wrapStyleSheet(exec, list->impl()->item(slot.index()));
}

// The document's style element of that id, or null.
DOM::HTMLStyleElementImpl* styleElementById(DOM::DocumentImpl* document, const Identifier& name)
{
    if (!document)
        return nullptr;
    DOM::ElementImpl* element = document->getElementById(DOM::DOMString(name.qstring()));
    // The cast below is valid only for an HTML style element, so the element's kind and the low 16
    // bits of its id are tested first. Another element with the wanted id counts as no match.
    if (!element || !element->isHTMLElement() || (element->id() & 0xffff) != DOM::ID_STYLE)
        return nullptr;
    return static_cast<DOM::HTMLStyleElementImpl*>(element);
}

JSValue styleElementSheetGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    const auto* list = static_cast<DOMStyleSheetList*>(slot.slotBase());
    // The slot keeps no element, so the id is looked up a second time here, and null covers an
    // element that no longer matches. A missing sheet becomes null too, in wrapStyleSheet.
    DOM::HTMLStyleElementImpl* element = styleElementById(list->document(), name);
    return element ? wrapStyleSheet(exec, element->sheet()) : jsNull();
}

JSValue mediumGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot& slot)
{
    const auto* list = static_cast<DOMMediaList*>(slot.slotBase());
    return jsString(UString(list->impl()->item(slot.index())));
}

JSValue ruleListItemGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    const auto* list = static_cast<DOMCSSRuleList*>(slot.slotBase());
    return wrapRule(exec, list->impl()->item(slot.index()));
}

// The maker wrapStyleSheet passes to the wrapper cache. The pointer arrives as void*, so it is
// first cast to StyleSheetImpl, the type wrapStyleSheet handed in; only then can isCSSStyleSheet
// decide whether the narrower cast applies.
DOMObject* makeSheetWrapper(ExecState* exec, void* impl)
{
    auto* sheet = static_cast<DOM::StyleSheetImpl*>(impl);
    if (sheet->isCSSStyleSheet())
        return new DOMCSSStyleSheet(exec, static_cast<DOM::CSSStyleSheetImpl*>(sheet));
    return new DOMStyleSheet(exec, sheet);
}

// The document of the list wrapStyleSheetList is making a wrapper for.
DOM::DocumentImpl* s_listDocument = nullptr;

// A maker receives no more than the implementation object, so the document comes from
// s_listDocument. That value is set only while wrapStyleSheetList is running, so this must not be
// used as a maker elsewhere.
DOMObject* makeSheetListWrapper(ExecState* exec, void* impl)
{
    return new DOMStyleSheetList(exec, static_cast<DOM::StyleSheetListImpl*>(impl), s_listDocument);
}

// The property table of the rule's own kind, or null when classInfo fell back to DOMCSSRule::info.
// The callers search DOMCSSRuleTable themselves afterwards, so null keeps them from treating it as
// a kind's table as well.
const HashTable* ruleClassTable(const DOMCSSRule* rule)
{
    const ClassInfo* info = rule->classInfo();
    return info == &DOMCSSRule::info ? nullptr : info->propHashTable;
}

} // namespace

// ---- Style sheets ----

DOMStyleSheet::DOMStyleSheet(ExecState* exec, DOM::StyleSheetImpl* sheet)
    : DOMStyleSheet(ObjectPrototype::self(exec), sheet)
{
}

// Takes the prototype as an argument so that DOMCSSStyleSheet can supply DOMCSSStyleSheetProto and
// share the rest of the wrapper.
DOMStyleSheet::DOMStyleSheet(JSObject* prototype, DOM::StyleSheetImpl* sheet)
    : DOMWrapperObject<DOM::StyleSheetImpl>(prototype, sheet)
{
}

bool DOMStyleSheet::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMStyleSheet, DOMObject>(exec, &DOMStyleSheetTable, this, name, slot);
}

void DOMStyleSheet::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // A false answer from lookupPut means the table did not take the write, which then goes to
    // DOMObject. An internal write skips the table, so it cannot set off a setter such as the one
    // for Disabled.
    if ((attr & Internal) || !lookupPut<DOMStyleSheet>(exec, name, value, attr, &DOMStyleSheetTable, this))
        DOMObject::put(exec, name, value, attr);
}

JSValue DOMStyleSheet::getValueProperty(ExecState* exec, int token) const
{
    DOM::StyleSheetImpl* sheet = impl();
    switch (token) {
    case Type:
        return jsString(UString(sheet->type()));
    case Disabled:
        return jsBoolean(sheet->disabled());
    case OwnerNode:
        return getDOMNode(exec, sheet->ownerNode());
    case ParentStyleSheet:
        return wrapStyleSheet(exec, sheet->parentStyleSheet());
    case Href:
        // An inline sheet has no URL of its own.
        return sheet->href().isEmpty() ? jsNull() : jsString(UString(sheet->href()));
    case Title:
        return jsString(UString(sheet->title()));
    case Media:
        return wrapMediaList(exec, sheet->media());
    }
    return jsUndefined();
}

void DOMStyleSheet::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    if (token == Disabled)
        impl()->setDisabled(value.toBoolean(exec));
}

DOMCSSStyleSheet::DOMCSSStyleSheet(ExecState* exec, DOM::CSSStyleSheetImpl* sheet)
    : DOMStyleSheet(DOMCSSStyleSheetProto::self(exec), sheet)
{
}

// The base class stores the sheet as a StyleSheetImpl. The downcast holds because the
// DOMCSSStyleSheet constructor accepts only a CSSStyleSheetImpl.
DOM::CSSStyleSheetImpl* DOMCSSStyleSheet::cssSheet() const
{
    return static_cast<DOM::CSSStyleSheetImpl*>(impl());
}

bool DOMCSSStyleSheet::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Names missing from DOMCSSStyleSheetTable continue in DOMStyleSheet::getOwnPropertySlot,
    // which searches the general sheet table before DOMObject.
    return getStaticValueSlot<DOMCSSStyleSheet, DOMStyleSheet>(exec, &DOMCSSStyleSheetTable, this, name, slot);
}

JSValue DOMCSSStyleSheet::getValueProperty(ExecState* exec, int token) const
{
    DOM::CSSStyleSheetImpl* sheet = cssSheet();
    switch (token) {
    case OwnerRule:
        return wrapRule(exec, sheet->ownerRule());
    case CssRules:
        // A new list on every read: the live view for cssRules, a snapshot without charset rules for rules.
        return wrapRuleList(exec, sheet->cssRules(false));
    case Rules:
        return wrapRuleList(exec, sheet->cssRules(true));
    }
    return jsUndefined();
}

// Failures come back in two ways: the sheet operations report theirs through exceptionCode, which
// the caller receives by reference, while a failed argument conversion is pending on exec.
JSValue DOMCSSStyleSheet::callMethod(
    ExecState* exec, DOMCSSStyleSheet* self, int token, const List& args, int& exceptionCode)
{
    DOM::CSSStyleSheetImpl* sheet = self->cssSheet();
    switch (token) {
    case InsertRule: {
        const DOM::DOMString text = args[0].toString(exec).domString();
        const unsigned index = indexArgument(exec, args[1]);
        // Converting an argument can run script and throw. Both conversions come before this test,
        // so a pending exception returns before the sheet is asked to insert anything.
        if (exec->hadException())
            return jsUndefined();
        return jsNumber(double(sheet->insertRule(text, index, exceptionCode)));
    }
    case DeleteRule:
        sheet->deleteRule(indexArgument(exec, args[0]), exceptionCode);
        return jsUndefined();
    case AddRule: {
        // Selector and declarations arrive as separate arguments and are joined into the rule text
        // insertRule expects: "p" and "color: red" give "p { color: red } ".
        const QString text = args[0].toString(exec).qstring() + QLatin1String(" { ") + args[1].toString(exec).qstring()
            + QLatin1String(" } ");
        const unsigned count = sheet->length();
        // An undefined third argument means the end. With 3 rules, undefined gives 3, 1 stays 1,
        // and -1 becomes 4294967295 as an unsigned number, which the clamp below lowers to 3.
        unsigned index = args[2].isUndefined() ? count : indexArgument(exec, args[2]);
        if (exec->hadException())
            return jsUndefined();
        // Past the end, negative numbers included, the rule is appended.
        if (index > count)
            index = count;
        return jsNumber(double(sheet->insertRule(DOM::DOMString(text), index, exceptionCode)));
    }
    case RemoveRule:
        sheet->deleteRule(unsigned(args[0].toInt32(exec)), exceptionCode);
        return jsUndefined();
    }
    return jsUndefined();
}

DOMStyleSheetProto::DOMStyleSheetProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMStyleSheetProto::self(ExecState* exec)
{
    // The identifier is built once and reused by later calls. It is the key cacheGlobalObject gets
    // for this object, so it has to differ from the names in the other self methods.
    static const Identifier name = Identifier::hidden("StyleSheet.prototype");
    return cacheGlobalObject<DOMStyleSheetProto>(exec, name);
}

// Inherits from DOMStyleSheetProto, which puts that object in the prototype chain of CSS sheets.
// DOMStyleSheetPseudoCtor is built with the same object, so instanceof against it can recognise a
// CSS sheet.
DOMCSSStyleSheetProto::DOMCSSStyleSheetProto(ExecState* exec)
    : DOMObject(JSValue(DOMStyleSheetProto::self(exec)))
{
}

JSObject* DOMCSSStyleSheetProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMCSSStyleSheet.prototype");
    return cacheGlobalObject<DOMCSSStyleSheetProto>(exec, name);
}

bool DOMCSSStyleSheetProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<DOMCSSStyleSheet>, DOMObject>(
        exec, &DOMCSSStyleSheetProtoTable, this, name, slot);
}

DOMStyleSheetPseudoCtor::DOMStyleSheetPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, DOMStyleSheetProto::self(exec))
{
}

JSObject* DOMStyleSheetPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("StyleSheet.constructor");
    return cacheGlobalObject<DOMStyleSheetPseudoCtor>(exec, name);
}

// ---- Style sheet list ----

DOMStyleSheetList::DOMStyleSheetList(ExecState* exec, DOM::StyleSheetListImpl* list, DOM::DocumentImpl* document)
    : DOMObject(JSValue(ObjectPrototype::self(exec)), ObjectFace::ExoticCallable)
    , m_list(list)
    , m_document(document)
{
    // The class derives from DOMObject directly and holds plain pointers, so it takes its own
    // references and the destructor gives them back. The list must not be null, which
    // wrapStyleSheetList ensures; the document may be.
    m_list->ref();
    if (m_document)
        m_document->ref();
}

DOMStyleSheetList::~DOMStyleSheetList()
{
    // The cache entry goes first, while m_list still refers to a live object. After the last deref
    // the address could be reused, and a lookup for a new list there must not find this dying
    // wrapper.
    ScriptInterpreter::forgetDOMObject(m_list, this);
    if (m_document)
        m_document->deref();
    m_list->deref();
}

bool DOMStyleSheetList::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Table names win over indices, and indices over element ids, so a style element with the id
    // "length" cannot hide the count. In a list of 2 sheets, "1" answers the second sheet, while
    // "2" is tried as an element id and then left to DOMObject.
    if (Lookup::findEntry(&DOMStyleSheetListTable, name)) {
        return getStaticPropertySlot<DOMMethod<DOMStyleSheetList>, DOMStyleSheetList, DOMObject>(
            exec, &DOMStyleSheetListTable, this, name, slot);
    }
    bool isIndex = false;
    const unsigned index = name.toStrictUInt32(&isIndex);
    if (isIndex && index < m_list->length()) {
        slot.setCustomIndex(this, index, &sheetListItemGetter);
        return true;
    }
    // Any other name, an index past the end included, may be the id of a style element.
    if (styleElementById(m_document, name)) {
        slot.setCustom(this, &styleElementSheetGetter);
        return true;
    }
    return DOMObject::getOwnPropertySlot(exec, name, slot);
}

// Makes list(name) work like list[name]: the single argument becomes a property name and takes the
// usual lookup, so the number 0 finds the same sheet as "0". Any other argument count gives
// undefined.
JSValue DOMStyleSheetList::callAsFunction(ExecState* exec, JSObject*, const List& args)
{
    if (args.size() != 1)
        return jsUndefined();
    const UString name = args[0].toString(exec);
    if (exec->hadException())
        return jsUndefined();
    return get(exec, Identifier(name));
}

JSValue DOMStyleSheetList::getValueProperty(ExecState*, int token) const
{
    if (token == Length)
        return jsNumber(double(m_list->length()));
    return jsUndefined();
}

JSValue DOMStyleSheetList::callMethod(ExecState* exec, DOMStyleSheetList* self, int token, const List& args, int&)
{
    // Unlike a bracket lookup, item takes a position only. Its argument is converted to an integer
    // and not tried as an element id, so item("main") asks for index 0.
    if (token == Item)
        return wrapStyleSheet(exec, self->impl()->item(indexArgument(exec, args[0])));
    return jsUndefined();
}

// ---- Media lists ----

DOMMediaList::DOMMediaList(ExecState* exec, DOM::MediaListImpl* list)
    : DOMWrapperObject<DOM::MediaListImpl>(DOMMediaListProto::self(exec), list)
{
}

bool DOMMediaList::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Entries of this table are read as values through staticValueGetter. The methods handled in
    // callMethod are found on DOMMediaListProto instead.
    if (const HashEntry* entry = Lookup::findEntry(&DOMMediaListTable, name)) {
        slot.setStaticEntry(this, entry, &staticValueGetter<DOMMediaList>);
        return true;
    }
    bool isIndex = false;
    const unsigned index = name.toStrictUInt32(&isIndex);
    if (isIndex && index < impl()->length()) {
        slot.setCustomIndex(this, index, &mediumGetter);
        return true;
    }
    return DOMObject::getOwnPropertySlot(exec, name, slot);
}

void DOMMediaList::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // The table marks mediaText read-only, yet a write replaces the list.
    if (!(attr & Internal) && name == Identifier("mediaText")) {
        const DOM::DOMString text = value.toString(exec).domString();
        if (exec->hadException())
            return;
        int exceptionCode = 0;
        impl()->setMediaText(text, exceptionCode);
        raiseDOMException(exec, exceptionCode);
        return;
    }
    DOMObject::put(exec, name, value, attr);
}

JSValue DOMMediaList::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    case MediaText:
        return jsString(UString(impl()->mediaText()));
    case Length:
        return jsNumber(double(impl()->length()));
    }
    return jsUndefined();
}

JSValue DOMMediaList::callMethod(ExecState* exec, DOMMediaList* self, int token, const List& args, int& exceptionCode)
{
    DOM::MediaListImpl* list = self->impl();
    switch (token) {
    case Item:
        return jsString(UString(list->item(indexArgument(exec, args[0]))));
    case DeleteMedium:
        list->deleteMedium(args[0].toString(exec).domString(), exceptionCode);
        return jsUndefined();
    case AppendMedium:
        list->appendMedium(args[0].toString(exec).domString(), exceptionCode);
        return jsUndefined();
    }
    return jsUndefined();
}

DOMMediaListProto::DOMMediaListProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMMediaListProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMMediaList.prototype");
    return cacheGlobalObject<DOMMediaListProto>(exec, name);
}

bool DOMMediaListProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<DOMMediaList>, DOMObject>(exec, &DOMMediaListProtoTable, this, name, slot);
}

// ---- Rule lists ----

DOMCSSRuleList::DOMCSSRuleList(ExecState* exec, DOM::CSSRuleListImpl* list)
    : DOMWrapperObject<DOM::CSSRuleListImpl>(ObjectPrototype::self(exec), list)
{
}

bool DOMCSSRuleList::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // This wrapper sits directly on the object prototype, so its method has no prototype table to
    // live in. One table holds both length and item, and getStaticPropertySlot is used because it
    // serves values and functions alike.
    if (Lookup::findEntry(&DOMCSSRuleListTable, name)) {
        return getStaticPropertySlot<DOMMethod<DOMCSSRuleList>, DOMCSSRuleList, DOMObject>(
            exec, &DOMCSSRuleListTable, this, name, slot);
    }
    bool isIndex = false;
    const unsigned index = name.toStrictUInt32(&isIndex);
    if (isIndex && index < impl()->length()) {
        slot.setCustomIndex(this, index, &ruleListItemGetter);
        return true;
    }
    return DOMObject::getOwnPropertySlot(exec, name, slot);
}

JSValue DOMCSSRuleList::getValueProperty(ExecState*, int token) const
{
    if (token == Length)
        return jsNumber(double(impl()->length()));
    return jsUndefined();
}

JSValue DOMCSSRuleList::callMethod(ExecState* exec, DOMCSSRuleList* self, int token, const List& args, int&)
{
    if (token == Item)
        return wrapRule(exec, self->impl()->item(indexArgument(exec, args[0])));
    return jsUndefined();
}

// ---- Rules ----

DOMCSSRule::DOMCSSRule(ExecState* exec, CSSRuleImpl* rule)
    : DOMWrapperObject<CSSRuleImpl>(ObjectPrototype::self(exec), rule)
{
}

// Worked out from the wrapped rule at each call, since one C++ class stands for every rule kind.
// The result carries the class name and, through ruleClassTable, selects the property table. A
// type without a case gets the general record and with it only the properties common to rules.
const ClassInfo* DOMCSSRule::classInfo() const
{
    switch (impl()->type()) {
    case CSSRuleImpl::STYLE_RULE:
        return &styleRuleInfo;
    case CSSRuleImpl::CHARSET_RULE:
        return &charsetRuleInfo;
    case CSSRuleImpl::IMPORT_RULE:
        return &importRuleInfo;
    case CSSRuleImpl::MEDIA_RULE:
        return &mediaRuleInfo;
    case CSSRuleImpl::FONT_FACE_RULE:
        return &fontFaceRuleInfo;
    case CSSRuleImpl::PAGE_RULE:
        return &pageRuleInfo;
    case CSSRuleImpl::NAMESPACE_RULE:
        return &namespaceRuleInfo;
    default:
        return &info;
    }
}

bool DOMCSSRule::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // The kind's own table comes first and may hold functions, as a media rule has methods for
    // editing its rules. Names not found there fall to the common table, which holds values only,
    // and then to DOMObject.
    if (const HashTable* table = ruleClassTable(this)) {
        if (Lookup::findEntry(table, name))
            return getStaticPropertySlot<DOMMethod<DOMCSSRule>, DOMCSSRule, DOMObject>(exec, table, this, name, slot);
    }
    return getStaticValueSlot<DOMCSSRule, DOMObject>(exec, &DOMCSSRuleTable, this, name, slot);
}

void DOMCSSRule::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (!(attr & Internal)) {
        if (const HashTable* table = ruleClassTable(this)) {
            const HashEntry* entry = Lookup::findEntry(table, name);
            // Only a writable value entry reaches the setter, and entry->value is the token
            // putValueProperty switches on. An entry marked Function or ReadOnly goes on to the
            // checks below.
            if (entry && !(entry->attr & (Function | ReadOnly))) {
                putValueProperty(exec, entry->value, value, attr);
                return;
            }
        }
        // The names every rule answers are read-only.
        if (Lookup::findEntry(&DOMCSSRuleTable, name))
            return;
    }
    DOMObject::put(exec, name, value, attr);
}

// The casts to a rule kind have no type test of their own. They rely on getOwnPropertySlot
// offering a kind's tokens only through the table classInfo selected, so a token placed in another
// kind's table would cast the rule to a class it is not.
JSValue DOMCSSRule::getValueProperty(ExecState* exec, int token) const
{
    CSSRuleImpl* rule = impl();
    DOM::StyleBaseImpl* parent = rule->parent();
    switch (token) {
    case ParentStyleSheet:
        // Only a direct parent: a rule inside a media rule has none.
        return parent && parent->isStyleSheet() ? wrapStyleSheet(exec, static_cast<DOM::StyleSheetImpl*>(parent))
                                                : jsNull();
    case Type:
        return jsNumber(double(rule->type()));
    case CssText:
        return jsString(UString(rule->cssText()));
    case ParentRule:
        return wrapRule(exec, rule->parentRule());
    case StyleRuleSelectorText:
        return jsString(UString(static_cast<DOM::CSSStyleRuleImpl*>(rule)->selectorText()));
    case StyleRuleStyle:
        return wrapStyleDeclaration(exec, static_cast<DOM::CSSStyleRuleImpl*>(rule)->declaration());
    case MediaRuleMedia:
        return wrapMediaList(exec, static_cast<DOM::CSSMediaRuleImpl*>(rule)->media());
    case MediaRuleCssRules:
        return wrapRuleList(exec, static_cast<DOM::CSSMediaRuleImpl*>(rule)->cssRules());
    case FontFaceRuleStyle:
        return wrapStyleDeclaration(exec, static_cast<DOM::CSSFontFaceRuleImpl*>(rule)->declaration());
    case PageRuleSelectorText:
        return jsString("");
    case PageRuleStyle:
        return wrapStyleDeclaration(exec, static_cast<DOM::CSSPageRuleImpl*>(rule)->declaration());
    case ImportRuleHref:
        return jsString(UString(static_cast<DOM::CSSImportRuleImpl*>(rule)->href()));
    case ImportRuleMedia:
        return wrapMediaList(exec, static_cast<DOM::CSSImportRuleImpl*>(rule)->media());
    case ImportRuleStyleSheet:
        return wrapStyleSheet(exec, static_cast<DOM::CSSImportRuleImpl*>(rule)->styleSheet());
    case CharsetRuleEncoding:
        return jsString(UString(static_cast<DOM::CSSCharsetRuleImpl*>(rule)->encoding()));
    case NamespaceRuleNamespaceURI:
        return jsString(UString(static_cast<DOM::CSSNamespaceRuleImpl*>(rule)->namespaceURI()));
    case NamespaceRulePrefix:
        return jsString(UString(static_cast<DOM::CSSNamespaceRuleImpl*>(rule)->prefix()));
    }
    return jsUndefined();
}

void DOMCSSRule::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    switch (token) {
    case StyleRuleSelectorText:
    case PageRuleSelectorText:
        // Selectors are not replaced from scripts; the assigned value still sees its string conversion.
        value.toString(exec);
        break;
    case CharsetRuleEncoding: {
        const DOM::DOMString encoding = value.toString(exec).domString();
        if (!exec->hadException())
            static_cast<DOM::CSSCharsetRuleImpl*>(impl())->setEncoding(encoding);
        break;
    }
    }
}

JSValue DOMCSSRule::callMethod(ExecState* exec, DOMCSSRule* self, int token, const List& args, int&)
{
    // The wrapper class is the same for all rule kinds and does not prove that the cast below is
    // valid. The type is therefore checked first, and a rule of another kind answers undefined.
    if (self->impl()->type() != CSSRuleImpl::MEDIA_RULE)
        return jsUndefined();
    auto* rule = static_cast<DOM::CSSMediaRuleImpl*>(self->impl());
    // A media rule's own editing reports nothing to scripts: a failed insertion answers 0.
    int ignored = 0;
    switch (token) {
    case MediaRuleInsertRule: {
        const DOM::DOMString text = args[0].toString(exec).domString();
        const unsigned index = indexArgument(exec, args[1]);
        if (exec->hadException())
            return jsUndefined();
        return jsNumber(double(rule->insertRule(text, index, ignored)));
    }
    case MediaRuleDeleteRule:
        rule->deleteRule(indexArgument(exec, args[0]), ignored);
        return jsUndefined();
    }
    return jsUndefined();
}

CSSRuleConstructor::CSSRuleConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* CSSRuleConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("cssRule.constructor");
    return cacheGlobalObject<CSSRuleConstructor>(exec, name);
}

// ---- Factories ----

JSValue wrapStyleSheet(ExecState* exec, DOM::StyleSheetImpl* sheet)
{
    if (!sheet)
        return jsNull();
    // The wrapper class depends on the sheet, so a maker function is passed here, where the media
    // and rule lists name a fixed class as template argument.
    return ScriptInterpreter::cacheWrapper(exec, sheet, &makeSheetWrapper);
}

JSValue wrapStyleSheetList(ExecState* exec, DOM::StyleSheetListImpl* list, DOM::DocumentImpl* document)
{
    if (!list)
        return jsNull();
    // The list and its document go along as one; the list alone is the key.
    s_listDocument = document;
    // The document has to be in place before this call, which may run makeSheetListWrapper. The
    // reset afterwards keeps the static from pointing at a document it holds no reference to. If
    // the list already has a wrapper, the document argument goes unused and the wrapper keeps the
    // one it was made with.
    const JSValue result = ScriptInterpreter::cacheWrapper(exec, list, &makeSheetListWrapper);
    s_listDocument = nullptr;
    return result;
}

JSValue wrapMediaList(ExecState* exec, DOM::MediaListImpl* list)
{
    if (!list)
        return jsNull();
    return ScriptInterpreter::cacheWrapper<DOMMediaList>(exec, list);
}

JSValue wrapRuleList(ExecState* exec, DOM::CSSRuleListImpl* list)
{
    if (!list)
        return jsNull();
    // The cache key is the list object, not the sheet it came from. Two reads of a sheet's
    // cssRules build two lists and so give two different script objects.
    return ScriptInterpreter::cacheWrapper<DOMCSSRuleList>(exec, list);
}

JSValue wrapRule(ExecState* exec, CSSRuleImpl* rule)
{
    if (!rule)
        return jsNull();
    // No maker is needed for the rule kinds: they all get a DOMCSSRule, whose classInfo reads the
    // kind from the rule.
    return ScriptInterpreter::cacheWrapper<DOMCSSRule>(exec, rule);
}

} // namespace Sarv
