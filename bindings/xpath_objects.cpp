/*
 * Exposes XPath results, compiled expressions and namespace resolvers to scripts, and carries out
 * the document's createExpression, createNSResolver and evaluate. Script arguments are converted
 * first, then the engine object is called and its answer is wrapped. A script's own resolver
 * passes through two stages: during the document call it uses the caller's object directly, and
 * afterwards it can reach that object only through the expression wrapper that kept it. The order
 * in which ResolverHold, keepResolver and the wrapper's destructor attach, detach and release that
 * resolver is what prevents stale pointers.
 */
#include "bindings/xpath_objects.h"

#include "bindings/dom_node.h"
#include "core/document_impl.h"
#include "platform/sarv/list.h"
#include "platform/sarv/property_slot.h"

#include "xpath_expression_proto.table.h"
#include "xpath_ns_resolver_proto.table.h"
#include "xpath_result.table.h"
#include "xpath_result_constants.table.h"
#include "xpath_result_proto.table.h"

namespace Sarv {

const ClassInfo XPathResultConstants::info = {"XPathResultConstants", nullptr, &XPathResultConstantsTable, nullptr};
const ClassInfo XPathResult::info = {"XPathResult", nullptr, &XPathResultTable, nullptr};
const ClassInfo XPathResultProto::info = {"XPathResult", nullptr, &XPathResultProtoTable, nullptr};
const ClassInfo XPathResultPseudoCtor::info = {"XPathResult", nullptr, nullptr, nullptr};
const ClassInfo XPathExpression::info = {"XPathExpression", nullptr, nullptr, nullptr};
const ClassInfo XPathExpressionProto::info = {"XPathExpression", nullptr, &XPathExpressionProtoTable, nullptr};
const ClassInfo XPathExpressionPseudoCtor::info = {"XPathExpression", nullptr, nullptr, nullptr};
const ClassInfo XPathNSResolver::info = {"XPathNSResolver", nullptr, nullptr, nullptr};
const ClassInfo XPathNSResolverProto::info = {"XPathNSResolver", nullptr, &XPathNSResolverProtoTable, nullptr};
const ClassInfo XPathNSResolverPseudoCtor::info = {"XPathNSResolver", nullptr, nullptr, nullptr};

using XPathResultProtoFunc = DOMMethod<XPathResult>;
using XPathExpressionProtoFunc = DOMMethod<XPathExpression>;
using XPathNSResolverProtoFunc = DOMMethod<XPathNSResolver>;

namespace {

// Key of the hidden slot in which an expression wrapper stores the script object of its resolver.
// keepResolver writes it and keptResolver reads it, so both must use this one identifier.
const Identifier& keptResolverSlot()
{
    static const Identifier name = Identifier::hidden("XPathExpression.keptResolver");
    return name;
}

// A resolver held for the length of one document call. A script resolver made for the call stops using
// the caller's object when the call ends.
class ResolverHold {
public:
    // Accepts null, which stands for a call without a resolver. For a new script resolver, whose
    // count starts at 0, this is the first reference, so the resolver is destroyed with the hold
    // unless someone else has referenced it.
    explicit ResolverHold(orvel::XPathNSResolverImpl* resolver)
        : m_resolver(resolver)
    {
        if (m_resolver)
            m_resolver->ref();
    }
    ~ResolverHold()
    {
        // endCall must come before deref, because deref may destroy the resolver. If the resolver
        // survives inside an expression, its raw pointer to the caller's object is already cleared
        // by then.
        if (JSXPathNSResolver* script = scriptResolver())
            script->endCall();
        if (m_resolver)
            m_resolver->deref();
    }
    // A copy would call endCall and deref a second time for a single ref.
    ResolverHold(const ResolverHold&) = delete;
    ResolverHold& operator=(const ResolverHold&) = delete;

    orvel::XPathNSResolverImpl* get() const { return m_resolver; }
    JSXPathNSResolver* scriptResolver() const
    {
        // Kind 1 is what JSXPathNSResolver reports about itself, and it is what makes the downcast
        // valid. Another resolver class returning 1 would break it.
        return m_resolver && m_resolver->resolverKind() == 1 ? static_cast<JSXPathNSResolver*>(m_resolver) : nullptr;
    }

private:
    orvel::XPathNSResolverImpl* m_resolver;
};

// The constants are read-only wherever they are read: a script's write of one, on a result or on the
// constructor, is dropped rather than shadowing it with an own property.
bool isConstantWrite(const Identifier& name, int attr)
{
    // Writes flagged Internal are let through, so the engine can still store hidden properties;
    // only ordinary writes are checked against the constants table.
    return !(attr & Internal) && Lookup::findEntry(&XPathResultConstantsTable, name);
}

} // namespace

// ---- Constants ----

XPathResultConstants::XPathResultConstants(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* XPathResultConstants::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("XPathResultConstants.constant_table");
    return cacheGlobalObject<XPathResultConstants>(exec, name);
}

// ---- Result ----

XPathResult::XPathResult(ExecState* exec, orvel::XPathResultImpl* result)
    : DOMWrapperObject<orvel::XPathResultImpl>(XPathResultProto::self(exec), result)
{
}

bool XPathResult::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<XPathResult, DOMObject>(exec, &XPathResultTable, this, name, slot);
}

// Drops ordinary writes to the constants and to the result's own table properties alike. Other
// names are stored as usual, so scripts can still add properties of their own.
void XPathResult::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (isConstantWrite(name, attr) || (!(attr & Internal) && Lookup::findEntry(&XPathResultTable, name)))
        return;
    DOMObject::put(exec, name, value, attr);
}

void XPathResult::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(&XPathResultTable, names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

// Each getter may set exceptionCode, which is raised once after the switch. The value built from a
// failed getter is still returned, but the pending exception is what the script sees. The result
// type and the invalid-iterator flag take no code, so they can be read whatever the type of the
// result.
JSValue XPathResult::getValueProperty(ExecState* exec, int token) const
{
    const orvel::XPathResultImpl& result = *impl();
    int exceptionCode = 0;
    JSValue value;
    switch (token) {
    case ResultType:
        value = jsNumber(result.resultType());
        break;
    case NumberValue:
        value = jsNumber(result.numberValue(exceptionCode));
        break;
    case StringValue:
        value = jsString(UString(result.stringValue(exceptionCode)));
        break;
    case BooleanValue:
        value = jsBoolean(result.booleanValue(exceptionCode));
        break;
    case SingleNodeValue:
        value = getDOMNode(exec, result.singleNodeValue(exceptionCode));
        break;
    case InvalidIteratorState:
        value = jsBoolean(result.invalidIteratorState());
        break;
    case SnapshotLength:
        value = jsNumber(double(result.snapshotLength(exceptionCode)));
        break;
    }
    raiseDOMException(exec, exceptionCode);
    return value;
}

// Unlike getValueProperty, this raises nothing itself: a failure goes back to the caller through
// exceptionCode.
JSValue XPathResult::callMethod(ExecState* exec, XPathResult* self, int token, const List& args, int& exceptionCode)
{
    orvel::XPathResultImpl& result = *self->impl();
    switch (token) {
    case IterateNext:
        return getDOMNode(exec, result.iterateNext(exceptionCode));
    case SnapshotItem: {
        // Widened through the signed value, so a negative index selects nothing.
        const qint64 index = args[0].toInt32(exec);
        // An index of -1 stays -1 in 64 bits and becomes 18446744073709551615 as quint64, far past
        // the end of a snapshot. Converting through an unsigned 32-bit value would give 4294967295
        // instead.
        return getDOMNode(exec, result.snapshotItem(quint64(index), exceptionCode));
    }
    }
    return jsUndefined();
}

// The constants object is the prototype of this prototype, so a lookup on a result goes from the
// result to its methods and then to the constants.
XPathResultProto::XPathResultProto(ExecState* exec)
    : DOMObject(JSValue(XPathResultConstants::self(exec)))
{
}

JSObject* XPathResultProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("XPathResult.prototype");
    return cacheGlobalObject<XPathResultProto>(exec, name);
}

bool XPathResultProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<XPathResultProtoFunc, DOMObject>(exec, &XPathResultProtoTable, this, name, slot);
}

// The constants object is passed along as well, so that the constants can be read from the
// constructor and not just from results.
XPathResultPseudoCtor::XPathResultPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, XPathResultProto::self(exec), XPathResultConstants::self(exec))
{
}

// Guards only the constants, since the result's own properties, such as its type, do not exist on
// the constructor.
void XPathResultPseudoCtor::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (isConstantWrite(name, attr))
        return;
    DOMObject::put(exec, name, value, attr);
}

JSObject* XPathResultPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("XPathResult.constructor");
    return cacheGlobalObject<XPathResultPseudoCtor>(exec, name);
}

// ---- Expression ----

XPathExpression::XPathExpression(ExecState* exec, orvel::XPathExpressionImpl* expression)
    : DOMWrapperObject<orvel::XPathExpressionImpl>(XPathExpressionProto::self(exec), expression)
{
}

XPathExpression::~XPathExpression()
{
    // The resolver may outlive this wrapper inside the expression; it must not read a slot that is gone.
    if (m_scriptResolver) {
        // Detach before deref, since deref may destroy the resolver. Once detached, a surviving
        // resolver finds no script object and answers each prefix with a null string.
        m_scriptResolver->detach();
        m_scriptResolver->deref();
    }
}

// Takes over a script resolver from the document call that made it. It must run before that call's
// ResolverHold ends, because scriptObject still relies on the caller's pointer at this point. A
// null resolver, the one already kept, or one without an object changes nothing.
void XPathExpression::keepResolver(JSXPathNSResolver* resolver)
{
    if (!resolver || resolver == m_scriptResolver)
        return;
    const JSValue object = resolver->scriptObject();
    if (!object.isObject())
        return;
    // The earlier resolver is cut off before the slot is overwritten; otherwise it would read the
    // new resolver's object through this wrapper.
    if (m_scriptResolver) {
        m_scriptResolver->detach();
        m_scriptResolver->deref();
    }
    m_scriptResolver = resolver;
    // The wrapper's own reference, released in the destructor or when another resolver replaces
    // this one.
    m_scriptResolver->ref();
    // The slot keeps the object alive for as long as the wrapper lives. The resolver gets only a
    // plain pointer back to the wrapper, so it owns neither the wrapper nor the object.
    setHiddenSlot(keptResolverSlot(), object);
    resolver->attachTo(this);
}

// Returns null rather than undefined when nothing was kept, so the resolver has just one empty
// case to handle.
JSValue XPathExpression::keptResolver() const
{
    const JSValue value = getHiddenSlot(keptResolverSlot());
    return value.isObject() ? value : jsNull();
}

JSValue XPathExpression::callMethod(
    ExecState* exec, XPathExpression* self, int token, const List& args, int& exceptionCode)
{
    if (token != Evaluate)
        return jsUndefined();
    DOM::NodeImpl* context = toNode(args[0]);
    // Only the low 16 bits count: 65537 is 0x10001 and becomes 1, and -1 becomes 65535. The
    // conversion can run script, hence the exception check before evaluating.
    const quint16 type = quint16(args[1].toInt32(exec) & 0xFFFF);
    if (exec->hadException())
        return jsUndefined();
    orvel::XPathResultImpl* result = self->impl()->evaluate(context, type, nullptr, exceptionCode);
    return findOrMakeWrapper<XPathResult>(exec, result);
}

XPathExpressionProto::XPathExpressionProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* XPathExpressionProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("XPathExpression.prototype");
    return cacheGlobalObject<XPathExpressionProto>(exec, name);
}

bool XPathExpressionProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<XPathExpressionProtoFunc, DOMObject>(
        exec, &XPathExpressionProtoTable, this, name, slot);
}

XPathExpressionPseudoCtor::XPathExpressionPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, XPathExpressionProto::self(exec))
{
}

JSObject* XPathExpressionPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("XPathExpression.constructor");
    return cacheGlobalObject<XPathExpressionPseudoCtor>(exec, name);
}

// ---- Resolver wrapper ----

XPathNSResolver::XPathNSResolver(ExecState* exec, orvel::XPathNSResolverImpl* resolver)
    : DOMWrapperObject<orvel::XPathNSResolverImpl>(XPathNSResolverProto::self(exec), resolver)
{
}

// The prefix is converted first, and an exception from that conversion stops the lookup before the
// resolver is asked.
JSValue XPathNSResolver::callMethod(ExecState* exec, XPathNSResolver* self, int token, const List& args, int&)
{
    if (token != LookupNamespaceURI)
        return jsUndefined();
    const DOM::DOMString prefix = args[0].toString(exec).domString();
    if (exec->hadException())
        return jsUndefined();
    return jsStringOrNull(self->impl()->lookupNamespaceURI(prefix));
}

XPathNSResolverProto::XPathNSResolverProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* XPathNSResolverProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("XPathNSResolver.prototype");
    return cacheGlobalObject<XPathNSResolverProto>(exec, name);
}

bool XPathNSResolverProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<XPathNSResolverProtoFunc, DOMObject>(
        exec, &XPathNSResolverProtoTable, this, name, slot);
}

XPathNSResolverPseudoCtor::XPathNSResolverPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, XPathNSResolverProto::self(exec))
{
}

JSObject* XPathNSResolverPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("XPathNSResolver.constructor");
    return cacheGlobalObject<XPathNSResolverPseudoCtor>(exec, name);
}

// ---- Script resolver ----

JSXPathNSResolver::JSXPathNSResolver(JSObject* scriptObject, Interpreter* interpreter)
    : m_callObject(scriptObject)
    , m_interpreter(interpreter)
{
}

// Within the creating call the caller's object is used. After endCall the object comes from the
// wrapper's hidden slot, and with no wrapper attached the answer is null.
JSValue JSXPathNSResolver::scriptObject() const
{
    if (m_callObject)
        return JSValue(m_callObject);
    return m_holder ? m_holder->keptResolver() : jsNull();
}

// Asks the script for the namespace of a prefix. Each failure, whether a missing interpreter, a
// missing object, no callable method, or a thrown exception, gives a null string, so to the XPath
// engine it looks like an unresolved prefix.
DOM::DOMString JSXPathNSResolver::lookupNamespaceURI(const DOM::DOMString& prefix)
{
    // The interpreter may be gone while the expression lives on in another frame's hands.
    Interpreter* interpreter = nullptr;
    // m_interpreter may point to a destroyed interpreter, so it is only compared with the live
    // ones and never dereferenced. The cast to the base type makes both sides of the comparison
    // the same kind of pointer.
    for (ScriptInterpreter* live : ScriptInterpreter::interpreters()) {
        if (static_cast<Interpreter*>(live) == m_interpreter)
            interpreter = live;
    }
    const JSValue objectValue = scriptObject();
    JSObject* object = objectValue.getObject();
    if (!interpreter || !object)
        return DOM::DOMString();
    ExecState* exec = interpreter->globalExec();
    JSValue function = objectValue;
    // A callable object is used as the function itself, even if it also has a lookupNamespaceURI
    // property. The property is fetched only for objects that cannot be called, and the fetch may
    // run a getter that throws.
    if (!object->implementsCall()) {
        function = object->get(exec, Identifier("lookupNamespaceURI"));
        if (exec->hadException()) {
            exec->clearException();
            return DOM::DOMString();
        }
        if (!function.isObject() || !function.getObject()->implementsCall())
            return DOM::DOMString();
    }
    // The supplied object is the this value in both cases. For the prefix "svg", an object with
    // the method is called as object.lookupNamespaceURI("svg"), while a function is called with
    // "svg" and itself as this.
    const JSValue answer = function.getObject()->call(exec, object, List {jsString(UString(prefix))});
    if (exec->hadException()) {
        // The exception is cleared here because the lookup runs in the interpreter's global state,
        // where it would otherwise stay pending after the lookup has returned.
        exec->clearException();
        return DOM::DOMString();
    }
    // Tested before the string conversion, which would turn these values into the texts
    // "undefined" and "null" and pass them off as namespace URIs.
    if (answer.isUndefinedOrNull())
        return DOM::DOMString();
    // The answer may be an object whose conversion runs script and throws, so this step needs its
    // own exception check.
    const DOM::DOMString uri = answer.toString(exec).domString();
    if (exec->hadException()) {
        exec->clearException();
        return DOM::DOMString();
    }
    return uri;
}

orvel::XPathNSResolverImpl* toXPathNSResolver(ExecState* exec, const JSValue& value)
{
    JSObject* object = value.getObject();
    if (!object)
        return nullptr;
    // A wrapper from createNSResolver is unwrapped, so its lookups go straight to the engine
    // without calling script.
    if (object->inherits(&XPathNSResolver::info))
        return static_cast<XPathNSResolver*>(object)->impl();
    // Each call makes a separate resolver, even for the same object. The result must go straight
    // into a holder such as ResolverHold, as nothing else owns it yet.
    return new JSXPathNSResolver(object, exec->interpreter());
}

// ---- The document's methods ----

JSValue documentCreateExpression(ExecState* exec, DOM::DocumentImpl& document, const List& args, int& exceptionCode)
{
    const DOM::DOMString text = args[0].toString(exec).domString();
    if (exec->hadException())
        return jsUndefined();
    // Made only after the text has been converted, so the early return above leaves no resolver
    // behind. It lives until the function returns, which covers both the compilation and the
    // handover to the wrapper below.
    ResolverHold resolver(toXPathNSResolver(exec, args[1]));
    orvel::XPathExpressionImpl* expression = document.createExpression(text, resolver.get(), exceptionCode);
    const JSValue wrapper = findOrMakeWrapper<XPathExpression>(exec, expression);
    // An expression can look up prefixes later, when it is evaluated, so its wrapper must take
    // over the script object before the hold ends. If no wrapper was made, for instance because
    // the text did not compile, nothing is kept and the hold drops its reference.
    if (JSXPathNSResolver* script = resolver.scriptResolver()) {
        if (JSObject* object = wrapper.getObject())
            static_cast<XPathExpression*>(object)->keepResolver(script);
    }
    return wrapper;
}

JSValue documentCreateNSResolver(ExecState* exec, DOM::DocumentImpl& document, const List& args)
{
    return findOrMakeWrapper<XPathNSResolver>(exec, document.createNSResolver(toNode(args[0])));
}

// Compiles and evaluates in one call, so unlike documentCreateExpression it hands the script
// resolver to no wrapper: the script object is needed only until this returns.
JSValue documentEvaluate(ExecState* exec, DOM::DocumentImpl& document, const List& args, int& exceptionCode)
{
    const DOM::DOMString text = args[0].toString(exec).domString();
    DOM::NodeImpl* context = toNode(args[1]);
    // Reduced to 16 bits as in XPathExpression::callMethod. The single check below covers both
    // this conversion and that of the text, and it runs before a resolver is created.
    const quint16 type = quint16(args[3].toUInt32(exec) & 0xFFFF);
    if (exec->hadException())
        return jsUndefined();
    ResolverHold resolver(toXPathNSResolver(exec, args[2]));
    return findOrMakeWrapper<XPathResult>(
        exec, document.evaluate(text, context, resolver.get(), type, nullptr, exceptionCode));
}

} // namespace Sarv
