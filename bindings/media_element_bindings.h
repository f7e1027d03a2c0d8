#ifndef ORVEL_BINDINGS_MEDIA_ELEMENT_BINDINGS_H
#define ORVEL_BINDINGS_MEDIA_ELEMENT_BINDINGS_H

// Audio and video elements for scripts. Their wrappers stand on the plain element wrapper, not on the HTML
// element one: they offer the media (and video) values, then Element and Node, so names such as id or
// className are ordinary script properties on them. The constants live on the media prototype and on the
// constructor objects, which only the wrappers' "constructor" reaches; the window's Audio makes elements.

#include "bindings/dom_element.h"

namespace DOM {
class DocumentImpl;
class NodeImpl;
} // namespace DOM

namespace orvel {

class HTMLMediaElement;
class HTMLVideoElement;

// Only a class record of its own, "HTMLElement" below "Element", which is not the HTML element wrapper's:
// that wrapper's methods refuse a media element as this-object.
class JSHTMLElement : public Sarv::DOMElement {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

protected:
    JSHTMLElement(Sarv::JSObject* prototype, DOM::ElementImpl* element)
        : DOMElement(prototype, element)
    {
    }
};

class JSHTMLMediaElement : public JSHTMLElement {
public:
    enum {
        Error = 0,
        Src = 1,
        CurrentSrc = 2,
        NetworkState = 3,
        Autobuffer = 4,
        Buffered = 5,
        ReadyState = 6,
        Seeking = 7,
        CurrentTime = 8,
        StartTime = 9,
        Duration = 10,
        Paused = 11,
        DefaultPlaybackRate = 12,
        PlaybackRate = 13,
        Played = 14,
        Seekable = 15,
        Ended = 16,
        Autoplay = 17,
        Loop = 18,
        Controls = 19,
        Volume = 20,
        Muted = 21,
        Constructor = 22,
        // Methods.
        Load = 23,
        CanPlayType = 24,
        Play = 25,
        Pause = 26,
    };

    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::DOMElement::getOwnPropertySlot;
    void put(Sarv::ExecState* exec, const Sarv::Identifier& name, const Sarv::JSValue& value,
        int attr = Sarv::None) override;
    using Sarv::DOMElement::put;

    Sarv::JSValue getValueProperty(Sarv::ExecState* exec, int token) const;
    void putValueProperty(Sarv::ExecState* exec, int token, const Sarv::JSValue& value, int attr);

    HTMLMediaElement* mediaElement() const;

protected:
    JSHTMLMediaElement(Sarv::JSObject* prototype, HTMLMediaElement* element);
};

class JSHTMLAudioElement : public JSHTMLMediaElement {
public:
    enum { Constructor = 0 };

    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    JSHTMLAudioElement(Sarv::ExecState* exec, HTMLMediaElement* element);

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using JSHTMLMediaElement::getOwnPropertySlot;

    Sarv::JSValue getValueProperty(Sarv::ExecState* exec, int token) const;
};

class JSHTMLVideoElement : public JSHTMLMediaElement {
public:
    enum { Width = 0, Height = 1, VideoWidth = 2, VideoHeight = 3, Poster = 4, Constructor = 5 };

    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    JSHTMLVideoElement(Sarv::ExecState* exec, HTMLVideoElement* element);

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using JSHTMLMediaElement::getOwnPropertySlot;
    void put(Sarv::ExecState* exec, const Sarv::Identifier& name, const Sarv::JSValue& value,
        int attr = Sarv::None) override;
    using JSHTMLMediaElement::put;

    Sarv::JSValue getValueProperty(Sarv::ExecState* exec, int token) const;
    void putValueProperty(Sarv::ExecState* exec, int token, const Sarv::JSValue& value, int attr);

    HTMLVideoElement* videoElement() const;
};

// load, canPlayType, play and pause; another this-object gets a bare type error.
class JSHTMLMediaElementPrototypeFunction : public Sarv::DOMFunction {
public:
    JSHTMLMediaElementPrototypeFunction(Sarv::ExecState* exec, const Sarv::Identifier& name, int token, int params)
        : DOMFunction(exec, name, token, params)
    {
    }
    Sarv::JSValue callAsFunction(Sarv::ExecState* exec, Sarv::JSObject* thisObj, const Sarv::List& args) override;
};

class JSHTMLMediaElementPrototype : public Sarv::DOMObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    explicit JSHTMLMediaElementPrototype(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);

    bool getOwnPropertySlot(Sarv::ExecState* exec, const Sarv::Identifier& name, Sarv::PropertySlot& slot) override;
    using Sarv::DOMObject::getOwnPropertySlot;
};

class JSHTMLAudioElementPrototype : public Sarv::DOMObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    explicit JSHTMLAudioElementPrototype(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);
};

class JSHTMLVideoElementPrototype : public Sarv::DOMObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    explicit JSHTMLVideoElementPrototype(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);
};

class JSHTMLMediaElementConstructor : public Sarv::DOMConstantTableObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    explicit JSHTMLMediaElementConstructor(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);

    bool implementsHasInstance() const override { return true; }
};

class JSHTMLAudioElementConstructor : public Sarv::DOMObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    explicit JSHTMLAudioElementConstructor(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);

    bool implementsHasInstance() const override { return true; }
};

class JSHTMLVideoElementConstructor : public Sarv::DOMObject {
public:
    static const Sarv::ClassInfo info;
    const Sarv::ClassInfo* classInfo() const override { return &info; }

    explicit JSHTMLVideoElementConstructor(Sarv::ExecState* exec);
    static Sarv::JSObject* self(Sarv::ExecState* exec);

    bool implementsHasInstance() const override { return true; }
};

// The wrapper the node factory makes for an audio (tag id 7) or video (tag id 106) element, or null for any
// other node.
Sarv::DOMObject* makeMediaElementWrapper(Sarv::ExecState* exec, DOM::NodeImpl* node);

} // namespace orvel

namespace Sarv {

// The window's "Audio": new Audio(src) makes an audio element of the document, with src when it is given
// and not empty. A new one on every read; it keeps its document alive.
class AudioConstructorImp : public DOMObject {
public:
    AudioConstructorImp(ExecState* exec, DOM::DocumentImpl* document);
    ~AudioConstructorImp() override;

    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override;

private:
    DOM::DocumentImpl* m_document;
};

} // namespace Sarv

#endif
