#include "platform/tunbel/multimedia_library.h"

#include "settings/orvel_logging.h"

#include <QMediaContent>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QStringList>
#include <QUrl>
#include <QVideoWidget>

#include <dlfcn.h>

#include <new>
#include <type_traits>

namespace Tunbel {

namespace MultimediaLibrary {

namespace {

// The entry points by their mangled names. Constructors and non-virtual members are called as the
// platform's C++ ABI makes them: functions that take the object first. A flags argument is passed
// as the int it holds.
struct Calls {
    void (*constructPlayer)(void* self, QObject* parent, int flags) = nullptr;
    void (*constructVideoWidget)(void* self, QWidget* parent) = nullptr;
    void (*constructContent)(void* self) = nullptr;
    void (*constructContentFor)(void* self, const QUrl& url) = nullptr;
    void (*destroyContent)(void* self) = nullptr;
    void (*setVideoOutput)(QMediaPlayer* self, QVideoWidget* output) = nullptr;
    int (*error)(const QMediaPlayer* self) = nullptr;
    int (*availability)(const QMediaPlayer* self) = nullptr;
    decltype(&QMediaPlayer::hasSupport) hasSupport = nullptr;
};

// What the layer's files read, write, call and connect to by name; a library without one of them
// is not used, as one without a call is not.
const char* const s_playerProperties[]
    = {"state", "mediaStatus", "position", "duration", "seekable", "videoAvailable", "error", "volume",
        "notifyInterval"};
const char* const s_playerMethods[] = {"play()", "pause()", "stop()", "setPosition(qint64)", "setMedia(QMediaContent)",
    "stateChanged(QMediaPlayer::State)", "mediaStatusChanged(QMediaPlayer::MediaStatus)",
    "error(QMediaPlayer::Error)", "positionChanged(qint64)", "durationChanged(qint64)", "seekableChanged(bool)",
    "metaDataChanged()", "videoAvailableChanged(bool)"};
const char* const s_videoWidgetProperties[] = {"fullScreen"};

bool hasMembers(const QMetaObject* meta, const char* const* properties, size_t propertyCount,
    const char* const* methods, size_t methodCount)
{
    if (!meta)
        return false;
    for (size_t i = 0; i < propertyCount; ++i) {
        if (meta->indexOfProperty(properties[i]) < 0)
            return false;
    }
    for (size_t i = 0; i < methodCount; ++i) {
        if (meta->indexOfMethod(methods[i]) < 0)
            return false;
    }
    return true;
}

// Null when a library, a call or a member is missing; media then cannot be played, as without a
// backend. Qt's plugins of the libraries hold on to them, so they are never closed once open.
const Calls* calls()
{
    static const Calls* const loaded = []() -> const Calls* {
        void* multimedia = dlopen(ORVEL_QT_MULTIMEDIA_SONAME, RTLD_NOW | RTLD_GLOBAL);
        void* widgets = multimedia ? dlopen(ORVEL_QT_MULTIMEDIA_WIDGETS_SONAME, RTLD_NOW | RTLD_GLOBAL) : nullptr;
        if (!widgets) {
            qCWarning(orvelLoggingCategory) << "media: cannot open Qt Multimedia:" << dlerror();
            return nullptr;
        }
        static Calls found;
        bool complete = true;
        auto resolve = [&](void* library, auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            complete = complete && slot;
        };
        resolve(multimedia, found.constructPlayer, "_ZN12QMediaPlayerC1EP7QObject6QFlagsINS_4FlagEE");
        resolve(widgets, found.constructVideoWidget, "_ZN12QVideoWidgetC1EP7QWidget");
        resolve(multimedia, found.constructContent, "_ZN13QMediaContentC1Ev");
        resolve(multimedia, found.constructContentFor, "_ZN13QMediaContentC1ERK4QUrl");
        resolve(multimedia, found.destroyContent, "_ZN13QMediaContentD1Ev");
        resolve(multimedia, found.setVideoOutput, "_ZN12QMediaPlayer14setVideoOutputEP12QVideoWidget");
        resolve(multimedia, found.error, "_ZNK12QMediaPlayer5errorEv");
        resolve(multimedia, found.availability, "_ZNK12QMediaPlayer12availabilityEv");
        resolve(multimedia, found.hasSupport, "_ZN12QMediaPlayer10hasSupportERK7QStringRK11QStringList6QFlagsINS_4FlagEE");
        const auto* playerMeta = static_cast<const QMetaObject*>(dlsym(multimedia, "_ZN12QMediaPlayer16staticMetaObjectE"));
        const auto* widgetMeta = static_cast<const QMetaObject*>(dlsym(widgets, "_ZN12QVideoWidget16staticMetaObjectE"));
        complete = complete
            && hasMembers(playerMeta, s_playerProperties, std::size(s_playerProperties), s_playerMethods,
                std::size(s_playerMethods))
            && hasMembers(widgetMeta, s_videoWidgetProperties, std::size(s_videoWidgetProperties), nullptr, 0);
        if (!complete) {
            qCWarning(orvelLoggingCategory) << "media: Qt Multimedia lacks a call or member the player uses";
            return nullptr;
        }
        return &found;
    }();
    return loaded;
}

} // namespace

bool isAvailable()
{
    return calls();
}

QMediaPlayer* newPlayer(QObject* parent)
{
    const Calls* library = calls();
    if (!library)
        return nullptr;
    // Deleted through its virtual destructor, by its parent or by whoever deletes it.
    void* memory = ::operator new(sizeof(QMediaPlayer));
    library->constructPlayer(memory, parent, 0);
    return static_cast<QMediaPlayer*>(memory);
}

QVideoWidget* newVideoWidget(QWidget* parent)
{
    const Calls* library = calls();
    if (!library)
        return nullptr;
    void* memory = ::operator new(sizeof(QVideoWidget));
    library->constructVideoWidget(memory, parent);
    return static_cast<QVideoWidget*>(memory);
}

void setMedia(QMediaPlayer* player, const QUrl& url)
{
    const Calls* library = calls();
    if (!library || !player)
        return;
    alignas(QMediaContent) unsigned char storage[sizeof(QMediaContent)];
    if (url.isEmpty())
        library->constructContent(storage);
    else
        library->constructContentFor(storage, url);
    auto* content = std::launder(reinterpret_cast<QMediaContent*>(storage));
    const bool invoked
        = QMetaObject::invokeMethod(player, "setMedia", Qt::DirectConnection, Q_ARG(QMediaContent, *content));
    Q_ASSERT(invoked);
    Q_UNUSED(invoked);
    library->destroyContent(storage);
}

void setVideoOutput(QMediaPlayer* player, QVideoWidget* output)
{
    const Calls* library = calls();
    if (library && player)
        library->setVideoOutput(player, output);
}

int errorCode(const QMediaPlayer* player)
{
    const Calls* library = calls();
    return library && player ? library->error(player) : int(QMediaPlayer::NoError);
}

bool hasBackend(const QMediaPlayer* player)
{
    const Calls* library = calls();
    return library && player && library->availability(player) == QMultimedia::Available;
}

bool mayPlay(const QString& mimeType)
{
    const Calls* library = calls();
    // Backends answer "maybe" for a container they can open when no codecs are named; that is
    // as sure as they get for a bare MIME type.
    return library && library->hasSupport(mimeType, QStringList(), QMediaPlayer::Flags()) != QMultimedia::NotSupported;
}

} // namespace MultimediaLibrary

} // namespace Tunbel
