#ifndef ORVEL_BINDINGS_HTML_DOCUMENT_H
#define ORVEL_BINDINGS_HTML_DOCUMENT_H

// The script face of HTML documents: the document wrapper with the HTML document's properties (cookie,
// domain, body, the element collections, colours, ...), named items and named child frames as
// properties, write, writeln, open and close on its prototype, and the window's "HTMLDocument". Every
// read and write first checks that the calling script may reach the document's window: a script that
// may not reads undefined for every name and its writes are dropped.

#include "bindings/dom_document.h"

namespace Sarv {

class HTMLDocument : public DOMDocument {
public:
    enum {
        Referrer = 0,
        Domain = 1,
        URL = 2,
        Body = 3,
        Location = 4,
        Cookie = 5,
        Images = 6,
        Applets = 7,
        Links = 8,
        Forms = 9,
        Layers = 10,
        Anchors = 11,
        Scripts = 12,
        All = 13,
        Clear = 14,
        Open = 15,
        Close = 16,
        Write = 17,
        WriteLn = 18,
        GetElementsByName = 19,
        GetSelection = 20,
        CaptureEvents = 21,
        ReleaseEvents = 22,
        BgColor = 23,
        FgColor = 24,
        AlinkColor = 25,
        LinkColor = 26,
        VlinkColor = 27,
        LastModified = 28,
        Height = 29,
        Width = 30,
        Dir = 31,
        Frames = 32,
        CompatMode = 33,
        DesignMode = 34,
        ActiveElement = 35,
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    HTMLDocument(ExecState* exec, DOM::DocumentImpl* document);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMDocument::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMDocument::put;

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    static JSValue callMethod(ExecState* exec, HTMLDocument* self, int token, const List& args, int& exceptionCode);

    static JSValue nameGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot);
    static JSValue frameNameGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot);
    static JSValue valueGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot);

private:
    // Whether the calling script may reach the window that shows this document.
    bool isAccessible(ExecState* exec) const;
};

class HTMLDocumentProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit HTMLDocumentProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

using HTMLDocFunction = DOMMethod<HTMLDocument>;

// The window's "HTMLDocument".
class HTMLDocumentPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit HTMLDocumentPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

} // namespace Sarv

#endif
