/*
 * Implements the public CSS handles on top of the engine's objects. A handle holds one pointer
 * that may be null: a call on a null handle answers an empty value or does nothing, and any other
 * call goes to the engine, with a resulting object wrapped in a handle of its own. The engine
 * reports failures as integer codes, which some methods turn into exceptions and others keep to
 * themselves. The handles for one kind of sheet or rule reuse the base handle's pointer and cast
 * it down, so they depend on conversions that let only the matching kind in.
 */
#include "dom-api/css_style_sheet.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/style_sheet_source.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_unknown_rule_impl.h"
#include "css/css_value_impl.h"
#include "css/media_list_impl.h"
#include "dom-api/css_exception_support.h"
#include "dom-api/css_value.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

namespace {

// LinkStyle compares these with a node's id(), so they have to agree with the ids that the link
// and style elements report.
enum { TagLink = 61, TagStyle = 90 };

} // namespace

// Zero means success and returns normally, so callers may call this after each engine operation
// without a test of their own. Code 8 throws a DOMException carrying 8; code 1001 takes the
// CSSException path and carries 1001 less the offset. Because this throws, what a caller places
// after it runs only on success.
void throwIfCSSFailed(int exceptionCode)
{
    if (!exceptionCode)
        return;
    if (exceptionCode > 999)
        throw CSSException(static_cast<unsigned short>(exceptionCode - CSSException::_EXCEPTION_OFFSET));
    throw DOMException(static_cast<unsigned short>(exceptionCode));
}

// ---- MediaList

MediaList::MediaList()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(MediaList, MediaListImpl)

DOMString MediaList::mediaText() const
{
    return impl ? impl->mediaText() : DOMString();
}

void MediaList::setMediaText(const DOMString& value)
{
    if (!impl)
        return;
    // The code has to start at 0, since it is tested after the call whether or not the engine
    // wrote to it. Media list failures go through throwIfFailed, while the sheet's rule edits use
    // throwIfCSSFailed, so the two can surface as different exception types.
    int exceptionCode = 0;
    impl->setMediaText(value, exceptionCode);
    throwIfFailed(exceptionCode);
}

unsigned long MediaList::length() const
{
    return impl ? impl->length() : 0;
}

DOMString MediaList::item(unsigned long index) const
{
    return impl ? impl->item(unsigned(index)) : DOMString();
}

void MediaList::deleteMedium(const DOMString& oldMedium)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    impl->deleteMedium(oldMedium, exceptionCode);
    throwIfFailed(exceptionCode);
}

void MediaList::appendMedium(const DOMString& newMedium)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    impl->appendMedium(newMedium, exceptionCode);
    throwIfFailed(exceptionCode);
}

// ---- StyleSheet

StyleSheet::StyleSheet()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(StyleSheet, StyleSheetImpl)

DOMString StyleSheet::type() const
{
    return impl ? impl->type() : DOMString();
}

bool StyleSheet::disabled() const
{
    return impl && impl->disabled();
}

void StyleSheet::setDisabled(bool disabled)
{
    if (impl)
        impl->setDisabled(disabled);
}

Node StyleSheet::ownerNode() const
{
    // The conditional passes a null pointer on when there is no sheet, which makes a null Node
    // handle. The methods below that return handles follow the same pattern, so callers can chain
    // calls without testing each step.
    return Node(impl ? impl->ownerNode() : nullptr);
}

StyleSheet StyleSheet::parentStyleSheet() const
{
    return StyleSheet(impl ? impl->parentStyleSheet() : nullptr);
}

DOMString StyleSheet::href() const
{
    return impl ? impl->href() : DOMString();
}

DOMString StyleSheet::title() const
{
    return impl ? impl->title() : DOMString();
}

MediaList StyleSheet::media() const
{
    return MediaList(impl ? impl->media() : nullptr);
}

bool StyleSheet::isCSSStyleSheet() const
{
    return impl && impl->isCSSStyleSheet();
}

QUrl StyleSheet::baseUrl()
{
    return impl ? impl->baseURL() : QUrl();
}

// ---- CSSStyleSheet

CSSStyleSheet::CSSStyleSheet() = default;

CSSStyleSheet::CSSStyleSheet(CSSStyleSheetImpl* i)
    : StyleSheet(i)
{
}

ORVEL_KIND_HANDLE_CONVERSIONS(CSSStyleSheet, StyleSheet, isCSSStyleSheet)

CSSStyleSheetImpl* CSSStyleSheet::sheet() const
{
    // The base handle stores a plain StyleSheetImpl pointer and this cast checks nothing. Each way
    // of filling a CSSStyleSheet must therefore admit only CSS sheets; a null pointer stays null
    // through the cast, but callers here test impl before they use the result.
    return static_cast<CSSStyleSheetImpl*>(impl);
}

CSSRule CSSStyleSheet::ownerRule() const
{
    return CSSRule(impl ? sheet()->ownerRule() : nullptr);
}

CSSRuleList CSSStyleSheet::cssRules() const
{
    return CSSRuleList(impl ? sheet()->cssRules(false) : nullptr);
}

unsigned long CSSStyleSheet::insertRule(const DOMString& rule, unsigned long index)
{
    // The 0 for a null handle looks the same as a rule inserted at index 0, so a caller that needs
    // to tell them apart has to test the handle first.
    if (!impl)
        return 0;
    int exceptionCode = 0;
    unsigned inserted = sheet()->insertRule(rule, unsigned(index), exceptionCode);
    // This comes before the return so that the index reaches the caller only when the insertion
    // succeeded; after a failure the number is dropped with the exception.
    throwIfCSSFailed(exceptionCode);
    return inserted;
}

void CSSStyleSheet::deleteRule(unsigned long index)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    sheet()->deleteRule(unsigned(index), exceptionCode);
    throwIfCSSFailed(exceptionCode);
}

DOMString CSSStyleSheet::charset() const
{
    return impl ? sheet()->charset() : DOMString();
}

// ---- StyleSheetList

StyleSheetList::StyleSheetList()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(StyleSheetList, StyleSheetListImpl)

unsigned long StyleSheetList::length() const
{
    return impl ? impl->length() : 0;
}

StyleSheet StyleSheetList::item(unsigned long index)
{
    return StyleSheet(impl ? impl->item(unsigned(index)) : nullptr);
}

// ---- LinkStyle

LinkStyle::LinkStyle()
    : node(nullptr)
{
}

LinkStyle::LinkStyle(const LinkStyle& other)
    : node(other.node)
{
    // The pointer was copied without a hold on the node, so the copy takes its own here; the
    // destructor gives one back for each handle. The pointer may be null, as in a
    // default-constructed handle.
    acquireObject(node);
}

LinkStyle& LinkStyle::operator=(const LinkStyle& other)
{
    shareObject(node, other.node);
    return *this;
}

LinkStyle& LinkStyle::operator=(const Node& other)
{
    NodeImpl* candidate = other.handle();
    // Only link and style elements are kept. Assigning anything else, such as a text node or a
    // paragraph, does not leave the handle as it was: the candidate becomes null, the earlier node
    // is let go below and the handle ends up empty. The element test comes first, so the id is
    // compared only for elements.
    if (candidate && !(candidate->isElementNode() && (candidate->id() == TagLink || candidate->id() == TagStyle)))
        candidate = nullptr;
    // Take the new node before letting go of the old one: they may be the same.
    acquireObject(candidate);
    releaseObject(node);
    node = candidate;
    return *this;
}

LinkStyle::~LinkStyle()
{
    releaseObject(node);
}

StyleSheet LinkStyle::sheet()
{
    // The cast goes sideways from the node to the interface of objects that provide a sheet, which
    // needs a run-time check; static_cast could not do it. A null node, or one without that
    // interface, gives null and so a null StyleSheet.
    auto* source = dynamic_cast<StyleSheetSource*>(node);
    return StyleSheet(source ? source->sheet() : nullptr);
}

// ---- DocumentStyle

DocumentStyle::DocumentStyle()
    : doc(nullptr)
{
}

DocumentStyle::DocumentStyle(const DocumentStyle& other)
    : doc(other.doc)
{
    acquireObject(doc);
}

DocumentStyle& DocumentStyle::operator=(const DocumentStyle& other)
{
    shareObject(doc, other.doc);
    return *this;
}

DocumentStyle& DocumentStyle::operator=(const Document& other)
{
    // The methods below cast doc to DocumentImpl without a check. That holds because it is filled
    // only from a Document handle here or copied from another DocumentStyle, so a new way of
    // setting it must keep to documents.
    shareObject(doc, other.handle());
    return *this;
}

DocumentStyle::~DocumentStyle()
{
    releaseObject(doc);
}

StyleSheetList DocumentStyle::styleSheets() const
{
    // An empty DocumentStyle gives a null list handle, whose length() is 0, so a loop over the
    // sheets simply does not run.
    return StyleSheetList(doc ? static_cast<DocumentImpl*>(doc)->styleSheets() : nullptr);
}

DOMString DocumentStyle::preferredStylesheetSet() const
{
    return doc ? static_cast<DocumentImpl*>(doc)->preferredStylesheetSet() : DOMString();
}

DOMString DocumentStyle::selectedStylesheetSet() const
{
    return doc ? static_cast<DocumentImpl*>(doc)->selectedStylesheetSet() : DOMString();
}

void DocumentStyle::setSelectedStylesheetSet(const DOMString& name)
{
    if (doc)
        static_cast<DocumentImpl*>(doc)->setSelectedStylesheetSet(name);
}

// ---- CSSStyleDeclaration

CSSStyleDeclaration::CSSStyleDeclaration()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(CSSStyleDeclaration, CSSStyleDeclarationImpl)

DOMString CSSStyleDeclaration::cssText() const
{
    return impl ? impl->cssText() : DOMString();
}

void CSSStyleDeclaration::setCssText(const DOMString& text)
{
    if (impl)
        impl->setCssText(text);
}

DOMString CSSStyleDeclaration::getPropertyValue(const DOMString& propertyName) const
{
    return impl ? impl->getPropertyValue(propertyName) : DOMString();
}

CSSValue CSSStyleDeclaration::getPropertyCSSValue(const DOMString& propertyName) const
{
    return CSSValue(impl ? impl->getPropertyCSSValue(propertyName) : nullptr);
}

DOMString CSSStyleDeclaration::removeProperty(const DOMString& propertyName)
{
    return impl ? impl->removeProperty(propertyName) : DOMString();
}

DOMString CSSStyleDeclaration::getPropertyPriority(const DOMString& propertyName) const
{
    return impl ? impl->getPropertyPriority(propertyName) : DOMString();
}

void CSSStyleDeclaration::setProperty(const DOMString& propertyName, const DOMString& value, const DOMString& priority)
{
    if (!impl)
        return;
    // An empty value means removal, whatever the priority: setting "color" to "" with "important"
    // takes the colour out of the block. The text that removeProperty answers is dropped, since
    // this method returns nothing.
    if (value.isEmpty()) {
        impl->removeProperty(propertyName);
        return;
    }
    // Whether the engine accepted the value is not reported to the caller, who has to read the
    // property back to find out.
    impl->setProperty(propertyName, value, priority);
}

unsigned long CSSStyleDeclaration::length() const
{
    return impl ? impl->length() : 0;
}

DOMString CSSStyleDeclaration::item(unsigned long index) const
{
    return impl ? impl->item(index) : DOMString();
}

CSSRule CSSStyleDeclaration::parentRule() const
{
    return CSSRule(impl ? impl->parentRule() : nullptr);
}

// ---- CSSRule

CSSRule::CSSRule()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(CSSRule, CSSRuleImpl)

void CSSRule::assignOther(const CSSRule& other, RuleType type)
{
    // A rule of another kind gives an empty handle, not an error: a style rule assigned to a
    // CSSMediaRule leaves it null and replaces what it held before. This filter is what the
    // unchecked casts in the rule methods below rest on. A null rule reports UNKNOWN_RULE and so
    // passes the test for CSSUnknownRule, but its null pointer is then what gets shared.
    shareObject(impl, other.type() == type ? other.impl : nullptr);
}

unsigned short CSSRule::type() const
{
    // A null handle and a real unknown rule both answer UNKNOWN_RULE, so the type alone does not
    // show that a rule is there.
    return impl ? impl->type() : UNKNOWN_RULE;
}

DOMString CSSRule::cssText() const
{
    return impl ? impl->cssText() : DOMString();
}

void CSSRule::setCssText(const DOMString& text)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    // The code stays in this method, so a text the engine refuses raises no exception, unlike
    // MediaList::setMediaText.
    impl->setCssText(text, exceptionCode);
}

CSSStyleSheet CSSRule::parentStyleSheet() const
{
    return CSSStyleSheet(impl ? impl->parentStyleSheet() : nullptr);
}

CSSRule CSSRule::parentRule() const
{
    return CSSRule(impl ? impl->parentRule() : nullptr);
}

// ---- the rule kinds

#define ORVEL_RULE_HANDLE_COMMON(Class, ImplClass, Type)                                                               \
    Class::Class() = default;                                                                                          \
    Class::Class(const Class& other)                                                                                   \
        : CSSRule(other)                                                                                               \
    {                                                                                                                  \
    }                                                                                                                  \
    Class::Class(const CSSRule& other)                                                                                 \
        : CSSRule()                                                                                                    \
    {                                                                                                                  \
        assignOther(other, Type);                                                                                      \
    }                                                                                                                  \
    Class::Class(ImplClass* i)                                                                                         \
        : CSSRule(static_cast<CSSRuleImpl*>(i))                                                                        \
    {                                                                                                                  \
    }                                                                                                                  \
    Class& Class::operator=(const Class& other)                                                                        \
    {                                                                                                                  \
        CSSRule::operator=(other);                                                                                     \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class& Class::operator=(const CSSRule& other)                                                                      \
    {                                                                                                                  \
        assignOther(other, Type);                                                                                      \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class::~Class() = default;

// Each line defines the constructors, assignments and destructor of one rule handle. Converting
// from a general CSSRule starts with an empty base and then calls assignOther, which needs a valid
// old pointer, here null, to replace. The constructor from an engine pointer makes no type test,
// as its parameter type already fixes the kind. The third argument must be the type() that the
// engine class reports, or conversions would come out empty or let the wrong class through to the
// casts.
ORVEL_RULE_HANDLE_COMMON(CSSStyleRule, CSSStyleRuleImpl, STYLE_RULE)
ORVEL_RULE_HANDLE_COMMON(CSSCharsetRule, CSSCharsetRuleImpl, CHARSET_RULE)
ORVEL_RULE_HANDLE_COMMON(CSSImportRule, CSSImportRuleImpl, IMPORT_RULE)
ORVEL_RULE_HANDLE_COMMON(CSSMediaRule, CSSMediaRuleImpl, MEDIA_RULE)
ORVEL_RULE_HANDLE_COMMON(CSSFontFaceRule, CSSFontFaceRuleImpl, FONT_FACE_RULE)
ORVEL_RULE_HANDLE_COMMON(CSSPageRule, CSSPageRuleImpl, PAGE_RULE)
ORVEL_RULE_HANDLE_COMMON(CSSNamespaceRule, CSSNamespaceRuleImpl, NAMESPACE_RULE)
ORVEL_RULE_HANDLE_COMMON(CSSUnknownRule, CSSUnknownRuleImpl, UNKNOWN_RULE)

#undef ORVEL_RULE_HANDLE_COMMON

DOMString CSSStyleRule::selectorText() const
{
    // The cast down to the style rule class is sound only after the type test in assignOther or
    // construction from a CSSStyleRuleImpl; the other rule handles below follow the same scheme.
    return impl ? static_cast<CSSStyleRuleImpl*>(impl)->selectorText() : DOMString();
}

void CSSStyleRule::setSelectorText(const DOMString& text)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    static_cast<CSSStyleRuleImpl*>(impl)->setSelectorText(text, exceptionCode);
}

CSSStyleDeclaration CSSStyleRule::style() const
{
    // The handle wraps the declaration object that the rule itself answers, not a copy of its text
    // made here.
    return CSSStyleDeclaration(impl ? static_cast<CSSStyleRuleImpl*>(impl)->declaration() : nullptr);
}

DOMString CSSCharsetRule::encoding() const
{
    return impl ? static_cast<CSSCharsetRuleImpl*>(impl)->encoding() : DOMString();
}

void CSSCharsetRule::setEncoding(const DOMString& encoding)
{
    if (impl)
        static_cast<CSSCharsetRuleImpl*>(impl)->setEncoding(encoding);
}

DOMString CSSImportRule::href() const
{
    return impl ? static_cast<CSSImportRuleImpl*>(impl)->href() : DOMString();
}

MediaList CSSImportRule::media() const
{
    return MediaList(impl ? static_cast<CSSImportRuleImpl*>(impl)->media() : nullptr);
}

CSSStyleSheet CSSImportRule::styleSheet() const
{
    return CSSStyleSheet(impl ? static_cast<CSSImportRuleImpl*>(impl)->styleSheet() : nullptr);
}

MediaList CSSMediaRule::media() const
{
    return MediaList(impl ? static_cast<CSSMediaRuleImpl*>(impl)->media() : nullptr);
}

CSSRuleList CSSMediaRule::cssRules() const
{
    return CSSRuleList(impl ? static_cast<CSSMediaRuleImpl*>(impl)->cssRules() : nullptr);
}

unsigned long CSSMediaRule::insertRule(const DOMString& rule, unsigned long index)
{
    if (!impl)
        return 0;
    int exceptionCode = 0;
    // The engine's index is returned as it comes and the code is not turned into an exception, so
    // this differs from CSSStyleSheet::insertRule, where a failure throws. A null handle answers 0
    // here as well.
    return static_cast<CSSMediaRuleImpl*>(impl)->insertRule(rule, unsigned(index), exceptionCode);
}

void CSSMediaRule::deleteRule(unsigned long index)
{
    if (!impl)
        return;
    // Through the rule itself rather than its bare list: the rule's parent link is the sheet,
    // and only the rule lets go of it so that the removed rule is freed. An index out of
    // range is ignored.
    int exceptionCode = 0;
    static_cast<CSSMediaRuleImpl*>(impl)->deleteRule(unsigned(index), exceptionCode);
}

CSSStyleDeclaration CSSFontFaceRule::style() const
{
    return CSSStyleDeclaration(impl ? static_cast<CSSFontFaceRuleImpl*>(impl)->declaration() : nullptr);
}

DOMString CSSPageRule::selectorText() const
{
    return impl ? static_cast<CSSPageRuleImpl*>(impl)->selectorText() : DOMString();
}

void CSSPageRule::setSelectorText(const DOMString& text)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    static_cast<CSSPageRuleImpl*>(impl)->setSelectorText(text, exceptionCode);
}

CSSStyleDeclaration CSSPageRule::style() const
{
    // A null rule gives a null declaration handle, on which reads answer empty text and writes do
    // nothing.
    return CSSStyleDeclaration(impl ? static_cast<CSSPageRuleImpl*>(impl)->declaration() : nullptr);
}

DOMString CSSNamespaceRule::namespaceURI() const
{
    return impl ? static_cast<CSSNamespaceRuleImpl*>(impl)->namespaceURI() : DOMString();
}

DOMString CSSNamespaceRule::prefix() const
{
    return impl ? static_cast<CSSNamespaceRuleImpl*>(impl)->prefix() : DOMString();
}

// ---- CSSRuleList

CSSRuleList::CSSRuleList()
    : impl(nullptr)
{
}

ORVEL_COUNTED_HANDLE(CSSRuleList, CSSRuleListImpl)

CSSRuleList::CSSRuleList(StyleListImpl* list)
    : impl(new CSSRuleListImpl())
{
    // The list object was made just now for this handle, which takes its own reference at once,
    // before anything else can touch the count.
    impl->ref();
    // A null source still leaves an allocated, empty list, unlike the default constructor, which
    // leaves impl null. Both report a length of 0.
    if (!list)
        return;
    for (unsigned i = 0; i < list->length(); ++i) {
        StyleBaseImpl* child = list->item(i);
        // The list is filled once, from the children present now, and children that are not rules
        // are skipped. Positions can therefore differ from those in the source: with a rule, a
        // non-rule and a rule, item(1) is the third child. The test also makes the cast to
        // CSSRuleImpl valid. Take care when passing such a position to a method that indexes the
        // source itself.
        if (child && child->isRule())
            impl->append(static_cast<CSSRuleImpl*>(child));
    }
}

unsigned long CSSRuleList::length() const
{
    return impl ? impl->length() : 0;
}

CSSRule CSSRuleList::item(unsigned long index)
{
    // The result is a handle of the general kind; assigning it to a specific one, such as
    // CSSStyleRule, applies the type test and gives null on a mismatch.
    return CSSRule(impl ? impl->item(unsigned(index)) : nullptr);
}

} // namespace DOM
