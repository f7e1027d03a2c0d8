/*
 * One macro list names every HTML element kind, and each expansion of it generates something for
 * all of them: first a prototype class and a constructor class per kind, then one enumerator per
 * kind. Because both come from the same list, a class and its enumerator cannot drift apart, and
 * the list stays defined for includers to expand again. The usual path starts at a tag id, which
 * htmlElementKindForTag turns into a kind; the kind then selects the class record, prototype,
 * method table or constructor object. Only the prototype and constructor lookups need an
 * ExecState, as those objects belong to an interpreter, while the records and tables are const
 * data.
 */
#ifndef ORVEL_BINDINGS_HTML_ELEMENT_PROTOTYPES_H
#define ORVEL_BINDINGS_HTML_ELEMENT_PROTOTYPES_H

// The prototype and constructor object of each HTML element kind. Every kind's prototype inherits from
// the HTMLElement prototype, which inherits from the Element prototype; a kind with methods answers its
// method table there. The constructor objects are what the window hands out under the kinds' names for
// instanceof and "prototype": neither callable nor constructible. Both are made once per interpreter and
// kept on the global object under hidden names.

#include "bindings/dom_object.h"

// Every kind, in the order of the window's constructor properties; marquee, which has no such property,
// stands before canvas.
#define ORVEL_HTML_ELEMENT_KINDS(X)                                                                                    \
    X(HTMLElement)                                                                                                     \
    X(HTMLHtmlElement)                                                                                                 \
    X(HTMLHeadElement)                                                                                                 \
    X(HTMLLinkElement)                                                                                                 \
    X(HTMLTitleElement)                                                                                                \
    X(HTMLMetaElement)                                                                                                 \
    X(HTMLBaseElement)                                                                                                 \
    X(HTMLIsIndexElement)                                                                                              \
    X(HTMLStyleElement)                                                                                                \
    X(HTMLBodyElement)                                                                                                 \
    X(HTMLFormElement)                                                                                                 \
    X(HTMLSelectElement)                                                                                               \
    X(HTMLOptGroupElement)                                                                                             \
    X(HTMLOptionElement)                                                                                               \
    X(HTMLInputElement)                                                                                                \
    X(HTMLTextAreaElement)                                                                                             \
    X(HTMLButtonElement)                                                                                               \
    X(HTMLLabelElement)                                                                                                \
    X(HTMLFieldSetElement)                                                                                             \
    X(HTMLLegendElement)                                                                                               \
    X(HTMLUListElement)                                                                                                \
    X(HTMLOListElement)                                                                                                \
    X(HTMLDListElement)                                                                                                \
    X(HTMLDirectoryElement)                                                                                            \
    X(HTMLMenuElement)                                                                                                 \
    X(HTMLLIElement)                                                                                                   \
    X(HTMLDivElement)                                                                                                  \
    X(HTMLParagraphElement)                                                                                            \
    X(HTMLHeadingElement)                                                                                              \
    X(HTMLBlockQuoteElement)                                                                                           \
    X(HTMLQuoteElement)                                                                                                \
    X(HTMLPreElement)                                                                                                  \
    X(HTMLBRElement)                                                                                                   \
    X(HTMLBaseFontElement)                                                                                             \
    X(HTMLFontElement)                                                                                                 \
    X(HTMLHRElement)                                                                                                   \
    X(HTMLModElement)                                                                                                  \
    X(HTMLAnchorElement)                                                                                               \
    X(HTMLImageElement)                                                                                                \
    X(HTMLObjectElement)                                                                                               \
    X(HTMLParamElement)                                                                                                \
    X(HTMLAppletElement)                                                                                               \
    X(HTMLMapElement)                                                                                                  \
    X(HTMLAreaElement)                                                                                                 \
    X(HTMLScriptElement)                                                                                               \
    X(HTMLTableElement)                                                                                                \
    X(HTMLTableCaptionElement)                                                                                         \
    X(HTMLTableColElement)                                                                                             \
    X(HTMLTableSectionElement)                                                                                         \
    X(HTMLTableRowElement)                                                                                             \
    X(HTMLTableCellElement)                                                                                            \
    X(HTMLFrameSetElement)                                                                                             \
    X(HTMLLayerElement)                                                                                                \
    X(HTMLFrameElement)                                                                                                \
    X(HTMLIFrameElement)                                                                                               \
    X(HTMLMarqueeElement)                                                                                              \
    X(HTMLCanvasElement)

namespace Sarv {

// Token pasting builds both class names from the kind, so HTMLDivElement yields
// HTMLDivElementProto and HTMLDivElementPseudoCtor. Each class has its own static info, and
// classInfo() returns its address, which tells the kinds apart at run time. The info members,
// constructors, self() and the slot lookup are only declared here, so a name added to the list
// also needs definitions for both of its classes. The using line matters because overriding one
// getOwnPropertySlot would otherwise hide the other overloads inherited from DOMObject. The
// constructor class has no lookup override and keeps the one it inherits.
#define ORVEL_DECLARE_HTML_KIND(Kind)                                                                                  \
    class Kind##Proto : public DOMObject {                                                                             \
    public:                                                                                                            \
        static const ClassInfo info;                                                                                   \
        const ClassInfo* classInfo() const override { return &info; }                                                  \
        explicit Kind##Proto(ExecState* exec);                                                                         \
        static JSObject* self(ExecState* exec);                                                                        \
        bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;                 \
        using DOMObject::getOwnPropertySlot;                                                                           \
    };                                                                                                                 \
    class Kind##PseudoCtor : public DOMConstructorObject {                                                             \
    public:                                                                                                            \
        static const ClassInfo info;                                                                                   \
        const ClassInfo* classInfo() const override { return &info; }                                                  \
        explicit Kind##PseudoCtor(ExecState* exec);                                                                    \
        static JSObject* self(ExecState* exec);                                                                        \
    };
// This single line declares two classes for each of the 57 names, 114 in all. The macro body ends
// each class with its own semicolon, so the list needs no separators between entries. The helper
// macro is undefined straight afterwards because it serves only this expansion, while the list
// itself is needed again for the enumeration below. A name listed twice would declare the same
// classes twice and fail to compile.
ORVEL_HTML_ELEMENT_KINDS(ORVEL_DECLARE_HTML_KIND)
#undef ORVEL_DECLARE_HTML_KIND

// The kinds in the order above; HTMLElementKindCount of them.
enum class HTMLElementKind : int {
// The comma belongs to the macro body, so every entry, the last one included, is followed by one.
// That is what lets Count stand directly after the expansion without special treatment of the
// final kind.
#define ORVEL_HTML_KIND_ENUM(Kind) Kind,
    // The values follow the position in the list from 0: HTMLElement is 0, HTMLHtmlElement 1,
    // HTMLMarqueeElement 55, HTMLCanvasElement 56, and Count therefore 57. Inserting a name in the
    // middle shifts every later value, so an array indexed by kind has to follow the same order,
    // best by expanding the same list. The enumeration is scoped because its enumerators carry
    // names such as HTMLElement, which is also a class in this namespace; unscoped, the two would
    // share one scope and the plain name would become ambiguous to readers and compiler alike.
    ORVEL_HTML_ELEMENT_KINDS(ORVEL_HTML_KIND_ENUM)
#undef ORVEL_HTML_KIND_ENUM
        Count
};
// The explicit cast is needed because a scoped enumeration does not convert to int by itself.
// Being constexpr, the count can size an array at compile time. Valid kinds run from 0 to
// HTMLElementKindCount - 1, here 0 to 56; Count is only the end marker and has no classes behind
// it, so it is not a kind to pass to the functions below.
constexpr int HTMLElementKindCount = int(HTMLElementKind::Count);

// The kind of a tag id: the tabled kind for tags 1 to 104, HTMLElement for every other.
HTMLElementKind htmlElementKindForTag(unsigned tagId);
// The kind's class record, prototype and constructor object.
const ClassInfo* htmlElementKindInfo(HTMLElementKind kind);
// The ExecState picks the interpreter whose prototype is meant, so two interpreters get different
// objects for the same kind and a result must not be carried from one to the other. The class
// record above needs no such argument, since it is one static per class. A caller that holds an
// element rather than a kind goes through htmlElementKindForTag first; tag 0 or 105, for instance,
// leads to the plain HTMLElement prototype.
JSObject* htmlElementKindPrototype(ExecState* exec, HTMLElementKind kind);
// The method table of the kind's prototype (HTMLElement's own for the plain kind); null for a kind without
// methods of its own.
const HashTable* htmlElementKindMethods(HTMLElementKind kind);
// As with the prototype, the result belongs to the interpreter behind the ExecState. The kind
// chosen here and the one given to htmlElementKindPrototype must be the same for the pair to
// match, which is what an instanceof test between an element and the window's property depends on.
JSObject* htmlElementKindConstructor(ExecState* exec, HTMLElementKind kind);

} // namespace Sarv

#endif
