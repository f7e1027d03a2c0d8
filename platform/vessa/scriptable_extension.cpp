#include "platform/vessa/scriptable_extension.h"

namespace Vessa {

namespace {

// The live-connect adapter: there is no live-connect here, so every answer is undefined.
class LiveConnectAdapter : public ScriptableExtension {
public:
    explicit LiveConnectAdapter(QObject* parent)
        : ScriptableExtension(parent)
    {
    }
    // Only the root lookup, the two calls and the read are overridden; construction and
    // evaluateScript keep the base's exception, and put keeps its false.
    QVariant rootObject() override { return QVariant::fromValue(Undefined()); }
    QVariant callAsFunction(ScriptableExtension*, quint64, const ArgList&) override
    {
        return QVariant::fromValue(Undefined());
    }
    QVariant callFunctionReference(ScriptableExtension*, quint64, const QString&, const ArgList&) override
    {
        return QVariant::fromValue(Undefined());
    }
    QVariant get(ScriptableExtension*, quint64, const QString&) override { return QVariant::fromValue(Undefined()); }
};

void registerValueTypes()
{
    // The static's initialiser runs once per process, so constructing further extensions costs
    // only a check.
    static const bool registered = [] {
        qRegisterMetaType<ScriptableExtension::Null>("Vessa::ScriptableExtension::Null");
        qRegisterMetaType<ScriptableExtension::Undefined>("Vessa::ScriptableExtension::Undefined");
        qRegisterMetaType<ScriptableExtension::Exception>("Vessa::ScriptableExtension::Exception");
        qRegisterMetaType<ScriptableExtension::Object>("Vessa::ScriptableExtension::Object");
        qRegisterMetaType<ScriptableExtension::FunctionRef>("Vessa::ScriptableExtension::FunctionRef");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

ScriptableExtension::ScriptableExtension(QObject* parent)
    : QObject(parent)
{
    registerValueTypes();
}

ScriptableExtension::~ScriptableExtension() = default;

void ScriptableExtension::setHost(ScriptableExtension* host)
{
    m_host = host;
}

ScriptableExtension* ScriptableExtension::host() const
{
    // Held through a QPointer, so this turns null once the host extension is destroyed.
    return m_host;
}

QVariant ScriptableExtension::unimplemented()
{
    // The failure travels as an ordinary value: callers recognise it by the variant's type, which
    // differs from Undefined, a valid result.
    return QVariant::fromValue(Exception(QStringLiteral("[unimplemented]")));
}

QVariant ScriptableExtension::rootObject()
{
    return QVariant::fromValue(Undefined());
}

QVariant ScriptableExtension::encloserForKid(ScriptableExtension*)
{
    // Null here means that no enclosing element is known for the kid, whichever kid asks.
    return QVariant::fromValue(Null());
}

QVariant ScriptableExtension::callAsFunction(ScriptableExtension*, quint64, const ArgList&)
{
    return unimplemented();
}

QVariant ScriptableExtension::callFunctionReference(ScriptableExtension*, quint64, const QString&, const ArgList&)
{
    return unimplemented();
}

QVariant ScriptableExtension::callAsConstructor(ScriptableExtension*, quint64, const ArgList&)
{
    return unimplemented();
}

bool ScriptableExtension::hasProperty(ScriptableExtension*, quint64, const QString&)
{
    return false;
}

QVariant ScriptableExtension::get(ScriptableExtension*, quint64, const QString&)
{
    return unimplemented();
}

bool ScriptableExtension::put(ScriptableExtension*, quint64, const QString&, const QVariant&)
{
    return false;
}

bool ScriptableExtension::removeProperty(ScriptableExtension*, quint64, const QString&)
{
    return false;
}

bool ScriptableExtension::enumerateProperties(ScriptableExtension*, quint64, QStringList*)
{
    // The result list is left untouched, so a caller must look at the return value before reading
    // it.
    return false;
}

bool ScriptableExtension::setException(ScriptableExtension*, const QString&)
{
    return false;
}

QVariant ScriptableExtension::evaluateScript(ScriptableExtension*, quint64, const QString&, ScriptLanguage)
{
    return unimplemented();
}

bool ScriptableExtension::isScriptLanguageSupported(ScriptLanguage) const
{
    return false;
}

// The base hands out no objects and so counts nothing. A subclass that ties an object's lifetime
// to its id overrides both this and release.
void ScriptableExtension::acquire(quint64) { }

void ScriptableExtension::release(quint64) { }

namespace {

// The owner and id an Object or FunctionRef value refers to; null for other values.
ScriptableExtension::Object referencedObject(const QVariant& value)
{
    // The exact type is compared, so a variant that could merely be converted to an Object is not
    // taken for one.
    if (value.userType() == qMetaTypeId<ScriptableExtension::Object>())
        return value.value<ScriptableExtension::Object>();
    // A function reference is counted through the object that holds the function; the field name
    // plays no part.
    if (value.userType() == qMetaTypeId<ScriptableExtension::FunctionRef>())
        return value.value<ScriptableExtension::FunctionRef>().base;
    return ScriptableExtension::Object();
}

} // namespace

QVariant ScriptableExtension::acquireValue(const QVariant& value)
{
    // The owner is a plain pointer, so it must still be alive here. Plain data yields a null owner
    // and passes through uncounted.
    const Object object = referencedObject(value);
    if (object.owner)
        object.owner->acquire(object.objId);
    return value;
}

QVariant ScriptableExtension::releaseValue(const QVariant& value)
{
    const Object object = referencedObject(value);
    if (object.owner)
        object.owner->release(object.objId);
    return value;
}

ScriptableExtension* ScriptableExtension::childObject(QObject* object)
{
    // The search stops at direct children, so the extension of a component nested deeper is not
    // mistaken for this object's own.
    return object ? object->findChild<ScriptableExtension*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ScriptableExtension* ScriptableExtension::adapterFromLiveConnect(QObject* parentObject, LiveConnectExtension* oldApi)
{
    if (!oldApi)
        return nullptr;
    // The old interface is only tested for null. Each call makes a new adapter, deleted with
    // parentObject and, as its direct child, visible to childObject.
    return new LiveConnectAdapter(parentObject);
}

LiveConnectExtension::LiveConnectExtension(QObject* parent)
    : QObject(parent)
{
}

LiveConnectExtension::~LiveConnectExtension() = default;

LiveConnectExtension* LiveConnectExtension::childObject(QObject* object)
{
    return object ? object->findChild<LiveConnectExtension*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

uint qHash(const ScriptableExtension::Object& object, uint seed)
{
    // Uses the same two fields as operator==, so equal objects hash alike; id 7 of two different
    // owners is two separate keys.
    return ::qHash(qMakePair(reinterpret_cast<quintptr>(object.owner), object.objId), seed);
}

uint qHash(const ScriptableExtension::FunctionRef& functionRef, uint seed)
{
    return ::qHash(qMakePair(qHash(functionRef.base, seed), functionRef.field), seed);
}

} // namespace Vessa
