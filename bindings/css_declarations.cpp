#include "bindings/css_declarations.h"

#include "bindings/css_style_sheets.h"
#include "bindings/css_values.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_value_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

#include "css_style_declaration.table.h"
#include "css_style_declaration_proto.table.h"

#include <QHash>
#include <QRegularExpression>
#include <QVector>

namespace Sarv {

const ClassInfo DOMCSSStyleDeclaration::info = {"CSSStyleDeclaration", nullptr, &DOMCSSStyleDeclarationTable, nullptr};
const ClassInfo DOMCSSStyleDeclarationProto::info
    = {"DOMCSSStyleDeclaration", nullptr, &DOMCSSStyleDeclarationProtoTable, nullptr};
const ClassInfo CSSStyleDeclarationPseudoCtor::info = {"DOMCSSStyleDeclaration", nullptr, nullptr, nullptr};

namespace {

// Enumeration lists the properties with these ids, whether or not the block sets them.
constexpr int enumeratedProperties = 179;
static_assert(DOM::CSS_PROP_MAX >= enumeratedProperties, "every enumerated script name names a property");

// No modification allowed: what a computed style answers to every change.
constexpr int noModificationAllowed = 7;

const QVector<Identifier>& enumeratedScriptNames()
{
    static const QVector<Identifier> names = [] {
        QVector<Identifier> list;
        list.reserve(enumeratedProperties);
        for (int id = 1; id <= enumeratedProperties; ++id)
            list.append(Identifier(scriptFormOfPropertyName(DOM::cssPropertyName(id).string())));
        return list;
    }();
    return names;
}

// A number as scripts and people write one for a length, without a unit.
bool isBareNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

// The property a script name stands for, 0 for none. Scripts use the same few names over and over,
// and the mapping goes through three strings, so the answers are kept by identifier. Only names that
// map are kept: finitely many names map to a property, and identifiers are never freed.
int mappedPropertyId(const Identifier& name, bool& pixelOrPos)
{
    // Every read and write of a property asks: the last answers sit in a small table by address in front
    // of the hash, whose bucket walk costs a write more than the rest of the mapping.
    struct Recent {
        const IdentifierRep* rep = nullptr;
        int answer = 0;
    };
    static Recent recent[32];
    Recent& slot = recent[(reinterpret_cast<quintptr>(name.rep()) >> 4) & 31];
    if (slot.rep == name.rep()) {
        pixelOrPos = slot.answer < 0;
        return qAbs(slot.answer);
    }
    static QHash<const IdentifierRep*, int> mapped;
    const auto known = mapped.constFind(name.rep());
    if (known != mapped.cend()) {
        slot = {name.rep(), *known};
        pixelOrPos = *known < 0;
        return qAbs(*known);
    }
    const int id = cssPropertyIdOfMappedName(mapStylePropertyName(name.qstring(), pixelOrPos));
    if (id) {
        mapped.insert(name.rep(), pixelOrPos ? -id : id);
        slot = {name.rep(), pixelOrPos ? -id : id};
    }
    return id;
}

JSValue scriptPropertyGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    bool pixelOrPos = false;
    const int id = mappedPropertyId(name, pixelOrPos);
    return static_cast<DOMCSSStyleDeclaration*>(slot.slotBase())->readProperty(exec, id, pixelOrPos);
}

JSValue declarationItemGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot& slot)
{
    const auto* block = static_cast<DOMCSSStyleDeclaration*>(slot.slotBase())->impl();
    return jsString(UString(block->item(slot.index())));
}

// Holds a value across a read: a computed style hands out new values nobody else holds.
struct ValueHold {
    explicit ValueHold(DOM::CSSValueImpl* value)
        : value(value)
    {
        if (value)
            value->ref();
    }
    ~ValueHold()
    {
        if (value)
            value->deref();
    }
    ValueHold(const ValueHold&) = delete;
    ValueHold& operator=(const ValueHold&) = delete;
    DOM::CSSValueImpl* const value;
};

} // namespace

// ---- Name mapping ----

QString mapStylePropertyName(const QString& scriptName, bool& pixelOrPos)
{
    QString hyphenated;
    hyphenated.reserve(scriptName.size() + 4);
    for (const QChar c : scriptName) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            hyphenated += QLatin1Char('-');
        hyphenated += c;
    }
    QString name = hyphenated.toLower();
    pixelOrPos = false;
    if (name.startsWith(QLatin1String("css-"))) {
        name.remove(0, 4);
    } else if (name.startsWith(QLatin1String("pixel-"))) {
        name.remove(0, 6);
        pixelOrPos = true;
    } else if (name.startsWith(QLatin1String("pos-"))) {
        name.remove(0, 4);
        pixelOrPos = true;
    }
    return name;
}

int cssPropertyIdOfMappedName(const QString& cssName)
{
    if (cssName.isEmpty())
        return 0;
    const QByteArray latin1 = cssName.toLatin1();
    return DOM::lookupCSSProperty(latin1.constData(), unsigned(latin1.size()));
}

QString scriptFormOfPropertyName(const QString& cssName)
{
    QString result;
    result.reserve(cssName.size());
    bool upper = false;
    for (const QChar c : cssName) {
        if (c == QLatin1Char('-')) {
            upper = true;
            continue;
        }
        result += upper ? c.toUpper() : c;
        upper = false;
    }
    return result;
}

// ---- Wrapper ----

DOMCSSStyleDeclaration::DOMCSSStyleDeclaration(ExecState* exec, DOM::CSSStyleDeclarationImpl* block)
    : DOMWrapperObject<DOM::CSSStyleDeclarationImpl>(DOMCSSStyleDeclarationProto::self(exec), block)
{
}

bool DOMCSSStyleDeclaration::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (const HashEntry* entry = Lookup::findEntry(&DOMCSSStyleDeclarationTable, name)) {
        slot.setStaticEntry(this, entry, &staticValueGetter<DOMCSSStyleDeclaration>);
        return true;
    }
    // Every index exists: one past the end reads the empty text.
    bool isIndex = false;
    const unsigned index = name.toStrictUInt32(&isIndex);
    if (isIndex) {
        slot.setCustomIndex(this, index, &declarationItemGetter);
        return true;
    }
    bool pixelOrPos = false;
    if (mappedPropertyId(name, pixelOrPos)) {
        slot.setCustom(this, &scriptPropertyGetter);
        return true;
    }
    return DOMObject::getOwnPropertySlot(exec, name, slot);
}

JSValue DOMCSSStyleDeclaration::readProperty(ExecState*, int propertyId, bool pixelOrPos) const
{
    DOM::CSSStyleDeclarationImpl* block = impl();
    if (pixelOrPos) {
        const ValueHold held(block->getPropertyCSSValue(propertyId));
        // A primitive value that holds no number (auto, a string, a colour) reads 0.
        if (held.value && held.value->cssValueType() == DOM::CSSValueImpl::CSS_PRIMITIVE_VALUE)
            return jsNumber(static_cast<DOM::CSSPrimitiveValueImpl*>(held.value)->floatValue());
    }
    return jsString(UString(block->getPropertyValue(propertyId)));
}

void DOMCSSStyleDeclaration::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (attr & Internal) {
        DOMObject::put(exec, name, value, attr);
        return;
    }
    if (lookupPut<DOMCSSStyleDeclaration>(exec, name, value, attr, &DOMCSSStyleDeclarationTable, this))
        return;
    bool pixelOrPos = false;
    const int id = mappedPropertyId(name, pixelOrPos);
    if (!id) {
        DOMObject::put(exec, name, value, attr);
        return;
    }
    const UString written = value.isNull() ? UString() : value.toString(exec);
    if (exec->hadException())
        return;
    DOM::CSSStyleDeclarationImpl* block = impl();
    // A computed style refuses every change, removals included, though it reports only some of them.
    if (block->isReadOnly()) {
        raiseDOMException(exec, noModificationAllowed);
        return;
    }
    // The text as written is read where it is; only a changed text is made anew. Each copy of a string
    // costs a write two atomic counts.
    const QString* text = &written.qstring();
    QString changed;
    // A pixel or pos name takes a bare number as pixels; a text with a unit passes as it is.
    if (pixelOrPos && isBareNumber(*text)) {
        changed = text->trimmed() + QLatin1String("px");
        text = &changed;
    }
    if (text->isEmpty()) {
        block->removeProperty(id);
        return;
    }
    bool important = false;
    // A text with the marker after a value is longer than the marker: the search, which costs a width's
    // or a colour's write more than its memo does, is left out below that.
    const QLatin1String importantMarker("!important");
    const int marker
        = text->size() > importantMarker.size() ? text->indexOf(importantMarker, 0, Qt::CaseInsensitive) : -1;
    if (marker > 0) {
        // The text before the marker, whether or not a blank separates them.
        QString before = text->left(marker);
        while (!before.isEmpty() && before.at(before.size() - 1).isSpace())
            before.chop(1);
        if (!before.isEmpty()) {
            changed = before;
            text = &changed;
            important = true;
        }
    }
    // The parser copies whatever it keeps of the text, so it reads the units in place: a copy for each
    // write cost about what the parse of a keyword does.
    DOM::DOMStringImpl borrowed(DOM::DOMStringImpl::ShallowCopy, text->constData(), unsigned(text->size()));
    int exceptionCode = 0;
    block->setProperty(id, DOM::DOMString(&borrowed), important, exceptionCode);
    raiseDOMException(exec, exceptionCode);
}

void DOMCSSStyleDeclaration::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    DOMObject::getOwnPropertyNames(exec, names, mode);
    for (const Identifier& name : enumeratedScriptNames())
        names.add(name);
}

JSValue DOMCSSStyleDeclaration::getValueProperty(ExecState* exec, int token) const
{
    DOM::CSSStyleDeclarationImpl* block = impl();
    switch (token) {
    case CssText:
        return jsString(UString(block->cssText()));
    case Length:
        return jsNumber(double(block->length()));
    case ParentRule:
        return wrapRule(exec, block->parentRule());
    }
    return jsUndefined();
}

void DOMCSSStyleDeclaration::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    if (token != CssText)
        return;
    const DOM::DOMString text = valueToStringWithNullCheck(exec, value);
    if (exec->hadException())
        return;
    // A computed style keeps its text and says so, as for every other change.
    int exceptionCode = 0;
    impl()->setCssText(text, exceptionCode);
    raiseDOMException(exec, exceptionCode);
}

JSValue DOMCSSStyleDeclaration::callMethod(
    ExecState* exec, DOMCSSStyleDeclaration* self, int token, const List& args, int& exceptionCode)
{
    DOM::CSSStyleDeclarationImpl* block = self->impl();
    // The name as given, no script-name mapping; a missing one is the text "undefined".
    const DOM::DOMString name = args[0].toString(exec).domString();
    switch (token) {
    case GetPropertyValue:
        return jsString(UString(block->getPropertyValue(name)));
    case GetPropertyCSSValue: {
        const int id = DOM::CSSStyleDeclarationImpl::propertyID(name);
        return id ? wrapCSSValue(exec, block->getPropertyCSSValue(id)) : jsNull();
    }
    case RemoveProperty:
        if (block->isReadOnly()) {
            exceptionCode = noModificationAllowed;
            return jsUndefined();
        }
        return jsString(UString(block->removeProperty(name)));
    case GetPropertyPriority:
        return jsString(UString(block->getPropertyPriority(name)));
    case SetProperty: {
        const DOM::DOMString value = args[1].toString(exec).domString();
        const DOM::DOMString priority = args[2].toString(exec).domString();
        if (exec->hadException())
            return jsUndefined();
        if (block->isReadOnly()) {
            exceptionCode = noModificationAllowed;
            return jsUndefined();
        }
        if (value.isEmpty())
            block->removeProperty(name);
        else
            block->setProperty(name, value, priority);
        return jsUndefined();
    }
    case Item:
        return jsString(UString(block->item(unsigned(args[0].toInt32(exec)))));
    }
    return jsUndefined();
}

// ---- Prototype and constructor ----

DOMCSSStyleDeclarationProto::DOMCSSStyleDeclarationProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMCSSStyleDeclarationProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMCSSStyleDeclaration.prototype");
    return cacheGlobalObject<DOMCSSStyleDeclarationProto>(exec, name);
}

bool DOMCSSStyleDeclarationProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<DOMCSSStyleDeclaration>, DOMObject>(
        exec, &DOMCSSStyleDeclarationProtoTable, this, name, slot);
}

CSSStyleDeclarationPseudoCtor::CSSStyleDeclarationPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, DOMCSSStyleDeclarationProto::self(exec))
{
}

JSObject* CSSStyleDeclarationPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMCSSStyleDeclaration.constructor");
    return cacheGlobalObject<CSSStyleDeclarationPseudoCtor>(exec, name);
}

// ---- Factory ----

JSValue wrapStyleDeclaration(ExecState* exec, DOM::CSSStyleDeclarationImpl* block)
{
    if (!block)
        return jsNull();
    return ScriptInterpreter::cacheWrapper<DOMCSSStyleDeclaration>(exec, block);
}

} // namespace Sarv
