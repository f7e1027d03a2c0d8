#include "bindings/media_element_bindings.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_node.h"
#include "bindings/media_time_ranges.h"
#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/ref_ptr.h"
#include "html/html_media_element.h"
#include "platform/sarv/error.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

#include "audio_element.table.h"
#include "media_element.table.h"
#include "media_element_constants.table.h"
#include "media_element_proto.table.h"
#include "video_element.table.h"

namespace orvel {

using namespace Sarv;

const ClassInfo JSHTMLElement::info = {"HTMLElement", &DOMElement::info, nullptr, nullptr};
const ClassInfo JSHTMLMediaElement::info
    = {"HTMLMediaElement", &JSHTMLElement::info, &JSHTMLMediaElementTable, nullptr};
const ClassInfo JSHTMLAudioElement::info
    = {"HTMLAudioElement", &JSHTMLMediaElement::info, &JSHTMLAudioElementTable, nullptr};
const ClassInfo JSHTMLVideoElement::info
    = {"HTMLVideoElement", &JSHTMLMediaElement::info, &JSHTMLVideoElementTable, nullptr};
const ClassInfo JSHTMLMediaElementPrototype::info
    = {"HTMLMediaElementPrototype", nullptr, &JSHTMLMediaElementPrototypeTable, nullptr};
const ClassInfo JSHTMLMediaElementConstructor::info
    = {"HTMLMediaElementConstructor", nullptr, &JSHTMLMediaElementConstructorTable, nullptr};
const ClassInfo JSHTMLAudioElementPrototype::info = {"HTMLAudioElementPrototype", nullptr, nullptr, nullptr};
const ClassInfo JSHTMLAudioElementConstructor::info = {"HTMLAudioElementConstructor", nullptr, nullptr, nullptr};
const ClassInfo JSHTMLVideoElementPrototype::info = {"HTMLVideoElementPrototype", nullptr, nullptr, nullptr};
const ClassInfo JSHTMLVideoElementConstructor::info = {"HTMLVideoElementConstructor", nullptr, nullptr, nullptr};

// ---- Media ----

JSHTMLMediaElement::JSHTMLMediaElement(JSObject* prototype, HTMLMediaElement* element)
    : JSHTMLElement(prototype, element)
{
}

HTMLMediaElement* JSHTMLMediaElement::mediaElement() const
{
    return static_cast<HTMLMediaElement*>(impl());
}

bool JSHTMLMediaElement::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<JSHTMLMediaElement, DOMElement>(exec, &JSHTMLMediaElementTable, this, name, slot);
}

void JSHTMLMediaElement::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (!lookupPut<JSHTMLMediaElement>(exec, name, value, attr, &JSHTMLMediaElementTable, this))
        DOMNode::put(exec, name, value, attr);
}

JSValue JSHTMLMediaElement::getValueProperty(ExecState* exec, int token) const
{
    HTMLMediaElement& media = *mediaElement();
    switch (token) {
    case Error:
        return getJSMediaError(exec, media.error());
    case Src:
        return jsString(UString(media.src()));
    case CurrentSrc:
        return jsString(UString(media.currentSrc()));
    case NetworkState:
        return jsNumber(double(media.networkState()));
    case Autobuffer:
        return jsBoolean(media.autobuffer());
    case Buffered:
        return getJSTimeRanges(exec, media.buffered());
    case ReadyState:
        return jsNumber(double(media.readyState()));
    case Seeking:
        return jsBoolean(media.seeking());
    case CurrentTime:
        return jsNumber(double(media.currentTime()));
    case StartTime:
        return jsNumber(double(media.startTime()));
    case Duration:
        return jsNumber(double(media.duration()));
    case Paused:
        return jsBoolean(media.paused());
    case DefaultPlaybackRate:
        return jsNumber(double(media.defaultPlaybackRate()));
    case PlaybackRate:
        return jsNumber(double(media.playbackRate()));
    case Played:
        return getJSTimeRanges(exec, media.played());
    case Seekable:
        return getJSTimeRanges(exec, media.seekable());
    case Ended:
        return jsBoolean(media.ended());
    case Autoplay:
        return jsBoolean(media.autoplay());
    case Loop:
        return jsBoolean(media.loop());
    case Controls:
        return jsBoolean(media.controls());
    case Volume:
        return jsNumber(double(media.volume()));
    case Muted:
        return jsBoolean(media.muted());
    case Constructor:
        return JSValue(JSHTMLMediaElementConstructor::self(exec));
    }
    return jsUndefined();
}

void JSHTMLMediaElement::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    HTMLMediaElement& media = *mediaElement();
    int exceptionCode = 0;
    switch (token) {
    case Src:
        media.setSrc(value.toString(exec).domString());
        return;
    case Autobuffer:
        media.setAutobuffer(value.toBoolean(exec));
        return;
    case Autoplay:
        media.setAutoplay(value.toBoolean(exec));
        return;
    case Loop:
        media.setLoop(value.toBoolean(exec));
        return;
    case Controls:
        media.setControls(value.toBoolean(exec));
        return;
    case Muted:
        media.setMuted(value.toBoolean(exec));
        return;
    case CurrentTime:
        media.setCurrentTime(value.toFloat(exec), exceptionCode);
        break;
    case DefaultPlaybackRate:
        media.setDefaultPlaybackRate(value.toFloat(exec), exceptionCode);
        break;
    case PlaybackRate:
        media.setPlaybackRate(value.toFloat(exec), exceptionCode);
        break;
    case Volume:
        media.setVolume(value.toFloat(exec), exceptionCode);
        break;
    default:
        return;
    }
    raiseDOMException(exec, exceptionCode);
}

JSValue JSHTMLMediaElementPrototypeFunction::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    if (!thisObj || !thisObj->inherits(&JSHTMLMediaElement::info))
        return JSValue(throwError(exec, TypeError));
    HTMLMediaElement* media = static_cast<JSHTMLMediaElement*>(thisObj)->mediaElement();
    // A method may run the player, whose signals may reach the element's last holder.
    const VirelBase::RefPtr<DOM::NodeImpl> hold(media);
    int exceptionCode = 0;
    switch (token()) {
    case JSHTMLMediaElement::Load:
        media->load(exceptionCode);
        break;
    case JSHTMLMediaElement::Play:
        media->play();
        break;
    case JSHTMLMediaElement::Pause:
        media->pause();
        break;
    case JSHTMLMediaElement::CanPlayType: {
        const UString type = (args.size() > 0 ? args[0] : jsUndefined()).toString(exec);
        if (exec->hadException())
            return jsUndefined();
        return jsString(UString(media->canPlayType(DOM::DOMString(type.qstring()))));
    }
    }
    raiseDOMException(exec, exceptionCode);
    return jsUndefined();
}

JSHTMLMediaElementPrototype::JSHTMLMediaElementPrototype(ExecState* exec)
    : DOMObject(JSValue(DOMElementProto::self(exec)))
{
}

JSObject* JSHTMLMediaElementPrototype::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("JSHTMLMediaElement.prototype");
    return cacheGlobalObject<JSHTMLMediaElementPrototype>(exec, name);
}

bool JSHTMLMediaElementPrototype::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    const HashEntry* entry = Lookup::findEntry(&JSHTMLMediaElementPrototypeTable, name);
    if (entry && !(entry->attr & Function)) {
        slot.setStaticEntry(this, entry, &constantGetter);
        return true;
    }
    return getStaticFunctionSlot<JSHTMLMediaElementPrototypeFunction, DOMObject>(
        exec, &JSHTMLMediaElementPrototypeTable, this, name, slot);
}

JSHTMLMediaElementConstructor::JSHTMLMediaElementConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
    putDirect(ExecState::propertyNames().prototype, JSValue(JSHTMLMediaElementPrototype::self(exec)), None);
}

JSObject* JSHTMLMediaElementConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("HTMLMediaElement.constructor");
    return cacheGlobalObject<JSHTMLMediaElementConstructor>(exec, name);
}

// ---- Audio ----

// The audio and video constructor objects inherit from the media one, so the constants are reachable
// through every media element's "constructor".

JSHTMLAudioElement::JSHTMLAudioElement(ExecState* exec, HTMLMediaElement* element)
    : JSHTMLMediaElement(JSHTMLAudioElementPrototype::self(exec), element)
{
}

bool JSHTMLAudioElement::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<JSHTMLAudioElement, JSHTMLMediaElement>(exec, &JSHTMLAudioElementTable, this, name, slot);
}

JSValue JSHTMLAudioElement::getValueProperty(ExecState* exec, int token) const
{
    return token == Constructor ? JSValue(JSHTMLAudioElementConstructor::self(exec)) : jsUndefined();
}

JSHTMLAudioElementPrototype::JSHTMLAudioElementPrototype(ExecState* exec)
    : DOMObject(JSValue(JSHTMLMediaElementPrototype::self(exec)))
{
}

JSObject* JSHTMLAudioElementPrototype::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("JSHTMLAudioElement.prototype");
    return cacheGlobalObject<JSHTMLAudioElementPrototype>(exec, name);
}

JSHTMLAudioElementConstructor::JSHTMLAudioElementConstructor(ExecState* exec)
    : DOMObject(JSValue(JSHTMLMediaElementConstructor::self(exec)))
{
    putDirect(ExecState::propertyNames().prototype, JSValue(JSHTMLAudioElementPrototype::self(exec)), None);
}

JSObject* JSHTMLAudioElementConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("HTMLAudioElement.constructor");
    return cacheGlobalObject<JSHTMLAudioElementConstructor>(exec, name);
}

// ---- Video ----

JSHTMLVideoElement::JSHTMLVideoElement(ExecState* exec, HTMLVideoElement* element)
    : JSHTMLMediaElement(JSHTMLVideoElementPrototype::self(exec), element)
{
}

HTMLVideoElement* JSHTMLVideoElement::videoElement() const
{
    return static_cast<HTMLVideoElement*>(impl());
}

bool JSHTMLVideoElement::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<JSHTMLVideoElement, JSHTMLMediaElement>(exec, &JSHTMLVideoElementTable, this, name, slot);
}

void JSHTMLVideoElement::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (!lookupPut<JSHTMLVideoElement>(exec, name, value, attr, &JSHTMLVideoElementTable, this))
        JSHTMLMediaElement::put(exec, name, value, attr);
}

JSValue JSHTMLVideoElement::getValueProperty(ExecState* exec, int token) const
{
    HTMLVideoElement& video = *videoElement();
    switch (token) {
    case Width:
        return jsNumber(double(video.width()));
    case Height:
        return jsNumber(double(video.height()));
    case VideoWidth:
        return jsNumber(double(video.videoWidth()));
    case VideoHeight:
        return jsNumber(double(video.videoHeight()));
    case Poster:
        return jsString(UString(video.poster()));
    case Constructor:
        return JSValue(JSHTMLVideoElementConstructor::self(exec));
    }
    return jsUndefined();
}

void JSHTMLVideoElement::putValueProperty(ExecState* exec, int token, const JSValue& value, int)
{
    HTMLVideoElement& video = *videoElement();
    switch (token) {
    case Width:
        video.setWidth(value.toInt32(exec));
        return;
    case Height:
        video.setHeight(value.toInt32(exec));
        return;
    case Poster:
        video.setPoster(valueToStringWithNullCheck(exec, value));
        return;
    }
}

JSHTMLVideoElementPrototype::JSHTMLVideoElementPrototype(ExecState* exec)
    : DOMObject(JSValue(JSHTMLMediaElementPrototype::self(exec)))
{
}

JSObject* JSHTMLVideoElementPrototype::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("JSHTMLVideoElement.prototype");
    return cacheGlobalObject<JSHTMLVideoElementPrototype>(exec, name);
}

JSHTMLVideoElementConstructor::JSHTMLVideoElementConstructor(ExecState* exec)
    : DOMObject(JSValue(JSHTMLMediaElementConstructor::self(exec)))
{
    putDirect(ExecState::propertyNames().prototype, JSValue(JSHTMLVideoElementPrototype::self(exec)), None);
}

JSObject* JSHTMLVideoElementConstructor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("HTMLVideoElement.constructor");
    return cacheGlobalObject<JSHTMLVideoElementConstructor>(exec, name);
}

// ---- Factory ----

DOMObject* makeMediaElementWrapper(ExecState* exec, DOM::NodeImpl* node)
{
    // Every node's wrapper is asked for here first: the id settles it for all but the two media tags,
    // without a cast that fails through the whole element hierarchy.
    const quint32 id = node->id();
    if (id != DOM::ID_AUDIO && id != DOM::ID_VIDEO)
        return nullptr;
    HTMLMediaElement* media = dynamic_cast<HTMLMediaElement*>(node);
    if (!media)
        return nullptr;
    if (media->id() == DOM::ID_AUDIO)
        return new JSHTMLAudioElement(exec, media);
    if (media->id() == DOM::ID_VIDEO)
        return new JSHTMLVideoElement(exec, static_cast<HTMLVideoElement*>(media));
    return nullptr;
}

} // namespace orvel

namespace Sarv {

AudioConstructorImp::AudioConstructorImp(ExecState* exec, DOM::DocumentImpl* document)
    : DOMObject(JSValue(ObjectPrototype::self(exec)), ObjectFace::ExoticCallable)
    , m_document(document)
{
    if (m_document)
        m_document->ref();
}

AudioConstructorImp::~AudioConstructorImp()
{
    if (m_document)
        m_document->deref();
}

JSObject* AudioConstructorImp::construct(ExecState* exec, const List& args)
{
    if (!m_document)
        return nullptr;
    DOM::ElementImpl* element = m_document->createElement(DOM::DOMString(QStringLiteral("audio")));
    if (!element)
        return nullptr;
    const VirelBase::RefPtr<DOM::ElementImpl> hold(element);
    if (args.size() > 0) {
        const QString source = args[0].toString(exec).qstring();
        if (exec->hadException())
            return nullptr;
        orvel::HTMLMediaElement* media = dynamic_cast<orvel::HTMLMediaElement*>(element);
        if (media && !source.isEmpty())
            media->setSrc(DOM::DOMString(source));
    }
    return getDOMNode(exec, element).getObject();
}

} // namespace Sarv
