#ifndef ORVEL_PLATFORM_VESSA_SCRIPTABLE_EXTENSION_H
#define ORVEL_PLATFORM_VESSA_SCRIPTABLE_EXTENSION_H

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Vessa {

class LiveConnectExtension;

// How components in one host reach each other's script objects. Values cross as variants:
// plain data, or one of the value types below. An Object names a script object by its owner
// extension and an id meaningful only to that owner; whoever keeps an Object or FunctionRef
// beyond the call acquires it, and releases it when done.
//
// Every operation is asked of the extension that owns the object, with the extension of the
// calling component as principal. The base answers every request with an exception, and has
// no root object.
class ScriptableExtension : public QObject {
    Q_OBJECT
public:
    struct Null {
        bool operator==(const Null&) const { return true; }
    };
    struct Undefined {
        bool operator==(const Undefined&) const { return true; }
    };
    struct Exception {
        Exception() = default;
        explicit Exception(const QString& message)
            : message(message)
        {
        }
        bool operator==(const Exception& other) const { return message == other.message; }
        QString message;
    };
    struct Object {
        Object() = default;
        Object(ScriptableExtension* owner, quint64 objId)
            : owner(owner)
            , objId(objId)
        {
        }
        bool operator==(const Object& other) const { return owner == other.owner && objId == other.objId; }
        ScriptableExtension* owner = nullptr;
        quint64 objId = 0;
    };
    struct FunctionRef {
        FunctionRef() = default;
        FunctionRef(const Object& base, const QString& field)
            : base(base)
            , field(field)
        {
        }
        bool operator==(const FunctionRef& other) const { return base == other.base && field == other.field; }
        Object base;
        QString field;
    };

    enum ScriptLanguage { ECMAScript = 0, EnumLimit = 0xFFFF };

    using ArgList = QList<QVariant>;

    explicit ScriptableExtension(QObject* parent = nullptr);
    ~ScriptableExtension() override;

    // The extension of the component that holds this one (set by the embedding component).
    void setHost(ScriptableExtension* host);
    ScriptableExtension* host() const;

    // The component's global script object.
    virtual QVariant rootObject();
    // The element of the embedding document that holds the kid component.
    virtual QVariant encloserForKid(ScriptableExtension* kid);

    virtual QVariant callAsFunction(ScriptableExtension* callerPrincipal, quint64 objId, const ArgList& args);
    virtual QVariant callFunctionReference(
        ScriptableExtension* callerPrincipal, quint64 objId, const QString& f, const ArgList& args);
    virtual QVariant callAsConstructor(ScriptableExtension* callerPrincipal, quint64 objId, const ArgList& args);
    virtual bool hasProperty(ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName);
    virtual QVariant get(ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName);
    virtual bool put(
        ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName, const QVariant& value);
    virtual bool removeProperty(ScriptableExtension* callerPrincipal, quint64 objId, const QString& propName);
    virtual bool enumerateProperties(ScriptableExtension* callerPrincipal, quint64 objId, QStringList* result);
    virtual bool setException(ScriptableExtension* callerPrincipal, const QString& message);
    virtual QVariant evaluateScript(ScriptableExtension* callerPrincipal, quint64 contextObjectId, const QString& code,
        ScriptLanguage language = ECMAScript);
    virtual bool isScriptLanguageSupported(ScriptLanguage language) const;

    // Reference counting of the owner's objects.
    virtual void acquire(quint64 objId);
    virtual void release(quint64 objId);

    // Acquire or release an Object or FunctionRef value on its owner; other values are left
    // alone. Both answer the value.
    static QVariant acquireValue(const QVariant& value);
    static QVariant releaseValue(const QVariant& value);

    // The scriptable extension of a part (its direct child), or null.
    static ScriptableExtension* childObject(QObject* object);
    // An extension in front of the older live-connect interface. Nothing in this system offers
    // live-connect, so the adapter only answers undefined; null without an extension.
    static ScriptableExtension* adapterFromLiveConnect(QObject* parentObject, LiveConnectExtension* oldApi);

protected:
    static QVariant unimplemented();

private:
    QPointer<ScriptableExtension> m_host;
};

// The older scripting interface of plug-in components; only its existence is known here.
class LiveConnectExtension : public QObject {
    Q_OBJECT
public:
    explicit LiveConnectExtension(QObject* parent = nullptr);
    ~LiveConnectExtension() override;

    static LiveConnectExtension* childObject(QObject* object);
};

uint qHash(const ScriptableExtension::Object& object, uint seed = 0);
uint qHash(const ScriptableExtension::FunctionRef& functionRef, uint seed = 0);

} // namespace Vessa

Q_DECLARE_METATYPE(Vessa::ScriptableExtension::Null)
Q_DECLARE_METATYPE(Vessa::ScriptableExtension::Undefined)
Q_DECLARE_METATYPE(Vessa::ScriptableExtension::Exception)
Q_DECLARE_METATYPE(Vessa::ScriptableExtension::Object)
Q_DECLARE_METATYPE(Vessa::ScriptableExtension::FunctionRef)

#endif
