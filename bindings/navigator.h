#ifndef ORVEL_BINDINGS_NAVIGATOR_H
#define ORVEL_BINDINGS_NAVIGATOR_H

// The window's navigator: who the browser claims to be, every value derived from the user agent configured
// for the page's host, and the browser plug-ins described by the plug-in information files of the
// installed browser-view services.
//
// The plug-in and MIME-type lists are process-wide: read once, by the first plug-in object made while
// plug-ins are on, and freed with the last plug-in object of any kind, so that a later object reads the
// files again. None of these objects is a DOM wrapper; every read of a list, an index, a name or a related
// object makes a new one.

#include "bindings/dom_object.h"

#include <QList>
#include <QPointer>
#include <QString>

class OrvelPart;

namespace Sarv {

class Navigator : public JSObject {
public:
    enum {
        AppCodeName = 0,
        AppName = 1,
        AppVersion = 2,
        Language = 3,
        UserAgent = 4,
        UserLanguage = 5,
        Platform = 6,
        Plugins = 7,
        MimeTypes = 8,
        Product = 9,
        ProductSub = 10,
        Vendor = 11,
        VendorSub = 12,
        CookieEnabled = 13,
        JavaEnabled = 14,
        BrowserLanguage = 15,
        CpuClass = 16,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    Navigator(ExecState* exec, OrvelPart* part);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    // Undefined for every value once the part is gone.
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, Navigator* self, int token, const List& args, int& exceptionCode);

    // The user agent configured for the part's host, "localhost" for a page without one. Asked again on
    // every read: the configuration may change while the page lives.
    QString userAgent() const;

private:
    QPointer<OrvelPart> m_part;
};

using NavigatorFunc = DOMMethod<Navigator>;

struct MimeTypeRecord;

struct PluginRecord {
    QString name;
    QString file;
    QString description;
    // This plug-in's types, in file order; they belong to the process-wide MIME-type list.
    QList<MimeTypeRecord*> mimeTypes;
};

struct MimeTypeRecord {
    QString type; // lower-cased
    QString description;
    QString suffixes;
    PluginRecord* plugin;
};

// The base of the four plug-in objects; it holds the process-wide lists and counts the objects that keep
// them.
class PluginBase : public JSObject {
public:
    ~PluginBase() override;

    // The lists while any plug-in object lives and one of them was made with plug-ins on; empty otherwise.
    static const QList<PluginRecord*>& plugins();
    static const QList<MimeTypeRecord*>& mimeTypes();
    // The number of live plug-in objects.
    static int objectCount() { return s_objectCount; }

protected:
    PluginBase(ExecState* exec, bool pluginsEnabled);

    // The name as a list index: the strict unsigned 32-bit form, 2^32 - 1 excepted.
    static bool toIndex(const UString& name, unsigned& index);
    // item's argument as an index: its string form, a missing argument being "undefined".
    static bool argumentToIndex(ExecState* exec, const List& args, unsigned& index);

private:
    static void readPluginInfoFiles();
    static void readPluginInfoFile(const QString& path);

    static QList<PluginRecord*>* s_plugins;
    static QList<MimeTypeRecord*>* s_mimeTypes;
    static int s_objectCount;
};

class Plugins : public PluginBase {
public:
    enum { Refresh = 0, Length = 1, Item = 2, NamedItem = 3 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    Plugins(ExecState* exec, bool pluginsEnabled);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, Plugins* self, int token, const List& args, int& exceptionCode);

    // A new plug-in object for the first record of that name, or undefined.
    static JSValue pluginByName(ExecState* exec, const QString& name);

private:
    bool m_enabled;
};

class MimeTypes : public PluginBase {
public:
    enum { Length = 0, Item = 1, NamedItem = 2 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    MimeTypes(ExecState* exec, bool pluginsEnabled);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, MimeTypes* self, int token, const List& args, int& exceptionCode);

    // A new MIME-type object for the first record of that type, or undefined.
    static JSValue mimeTypeByName(ExecState* exec, const QString& type);

private:
    bool m_enabled;
};

class Plugin : public PluginBase {
public:
    enum { Name = 0, Filename = 1, Description = 2, Length = 3, Item = 4, NamedItem = 5 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    Plugin(ExecState* exec, PluginRecord* record);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, Plugin* self, int token, const List& args, int& exceptionCode);

    // A new MIME-type object for this plug-in's first type of that name, or undefined.
    JSValue mimeTypeByName(ExecState* exec, const QString& type) const;
    PluginRecord* record() const { return m_record; }

private:
    PluginRecord* m_record;
};

class MimeType : public PluginBase {
public:
    enum { Type = 0, Description = 1, EnabledPlugin = 2, Suffixes = 3 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    MimeType(ExecState* exec, MimeTypeRecord* record);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSObject::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;

private:
    MimeTypeRecord* m_record;
};

using PluginsFunc = DOMMethod<Plugins>;
using MimeTypesFunc = DOMMethod<MimeTypes>;
using PluginFunc = DOMMethod<Plugin>;

} // namespace Sarv

#endif
