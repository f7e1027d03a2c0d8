#include "platform/tunbel/media_object.h"

#include "platform/tunbel/multimedia_library.h"
#include "platform/zi18n/zi18n.h"
#include "settings/orvel_logging.h"

#include <QFileInfo>
#include <QMediaPlayer>

namespace Tunbel {

struct MediaObject::Private {
    QMediaPlayer* player = nullptr;
    MediaSource source;
    State state = StoppedState;
    bool hasError = false;
    QString errorString;
    // Backends differ in where they leave the position at the end; remember that it was reached.
    bool atEnd = false;
};

static QString backendErrorText(QMediaPlayer::Error error)
{
    switch (error) {
    case QMediaPlayer::ResourceError:
        return zi18n("The media could not be read.");
    case QMediaPlayer::FormatError:
        return zi18n("The media format is not supported.");
    case QMediaPlayer::NetworkError:
        return zi18n("A network error stopped the media.");
    case QMediaPlayer::AccessDeniedError:
        return zi18n("Access to the media was denied.");
    case QMediaPlayer::ServiceMissingError:
        return zi18n("No multimedia backend is available.");
    case QMediaPlayer::NoError:
    case QMediaPlayer::MediaIsPlaylist:
        break;
    }
    return zi18n("The media cannot be played.");
}

// The player is reached through its meta-object (see multimedia_library.h); every name used here is
// checked when the library opens, so a read that finds nothing is a fault of this file.
static QVariant backendValue(const QMediaPlayer* player, const char* name)
{
    const QVariant value = player->property(name);
    Q_ASSERT(value.isValid());
    return value;
}

static void callBackend(QMediaPlayer* player, const char* slot, QGenericArgument argument = QGenericArgument())
{
    const bool invoked = QMetaObject::invokeMethod(player, slot, Qt::DirectConnection, argument);
    Q_ASSERT(invoked);
    Q_UNUSED(invoked);
}

MediaObject::MediaObject(QObject* parent)
    : QObject(parent)
    , d(new Private)
{
    // For queued connections and signal recorders of callers.
    qRegisterMetaType<Tunbel::State>();
    d->player = MultimediaLibrary::newPlayer(this);
    if (!d->player)
        return;
    // Often enough for a seek slider to move smoothly.
    d->player->setProperty("notifyInterval", 250);

    const auto follow = [this](const char* signal, const char* member) {
        const bool connected = connect(d->player, signal, this, member);
        Q_ASSERT(connected);
        Q_UNUSED(connected);
    };
    follow(SIGNAL(stateChanged(QMediaPlayer::State)), SLOT(updateState()));
    follow(SIGNAL(mediaStatusChanged(QMediaPlayer::MediaStatus)), SLOT(backendStatusChanged()));
    follow(SIGNAL(error(QMediaPlayer::Error)), SLOT(backendError()));
    follow(SIGNAL(positionChanged(qint64)), SIGNAL(tick(qint64)));
    follow(SIGNAL(durationChanged(qint64)), SLOT(backendDurationChanged(qint64)));
    follow(SIGNAL(seekableChanged(bool)), SIGNAL(seekableChanged(bool)));
    follow(SIGNAL(metaDataChanged()), SIGNAL(metaDataChanged()));
    // Whether there is a picture (and so its size) is part of what callers lay out from.
    follow(SIGNAL(videoAvailableChanged(bool)), SIGNAL(metaDataChanged()));
}

MediaObject::~MediaObject()
{
    // The backend's last signals must not reach a half-destroyed object.
    if (d->player)
        disconnect(d->player, nullptr, this, nullptr);
}

QMediaPlayer* MediaObject::backend() const
{
    return d->player;
}

void MediaObject::backendStatusChanged()
{
    const auto status = QMediaPlayer::MediaStatus(backendValue(d->player, "mediaStatus").toInt());
    if (status != QMediaPlayer::EndOfMedia || d->atEnd || d->hasError) {
        updateState();
        return;
    }
    d->atEnd = true;
    updateState();
    Q_EMIT finished();
}

void MediaObject::backendError()
{
    const auto error = QMediaPlayer::Error(MultimediaLibrary::errorCode(d->player));
    if (error == QMediaPlayer::NoError)
        return;
    const QString text = backendValue(d->player, "error").toString();
    reportError(text.isEmpty() ? backendErrorText(error) : text);
}

void MediaObject::backendDurationChanged(qint64 duration)
{
    Q_EMIT totalTimeChanged(qMax<qint64>(0, duration));
}

State MediaObject::state() const
{
    return d->state;
}

QString MediaObject::errorString() const
{
    return d->hasError ? d->errorString : QString();
}

MediaSource MediaObject::currentSource() const
{
    return d->source;
}

void MediaObject::setCurrentSource(const MediaSource& source)
{
    d->source = source;
    d->hasError = false;
    d->errorString.clear();
    d->atEnd = false;

    if (source.isEmpty()) {
        MultimediaLibrary::setMedia(d->player, QUrl());
        updateState();
        return;
    }
    const QUrl url = source.url();
    // A missing local file is known at once; the backend would only tell later, if at all.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        MultimediaLibrary::setMedia(d->player, QUrl());
        reportError(zi18n("The file %1 does not exist.", url.toLocalFile()));
        return;
    }
    if (!MultimediaLibrary::hasBackend(d->player)) {
        MultimediaLibrary::setMedia(d->player, QUrl());
        reportError(zi18n("No multimedia backend is available to play %1.", url.toDisplayString()));
        return;
    }
    MultimediaLibrary::setMedia(d->player, url);
    updateState();
}

bool MediaObject::hasVideo() const
{
    return d->player && backendValue(d->player, "videoAvailable").toBool();
}

bool MediaObject::isSeekable() const
{
    return d->player && backendValue(d->player, "seekable").toBool();
}

qint64 MediaObject::currentTime() const
{
    return d->player ? qMax<qint64>(0, backendValue(d->player, "position").toLongLong()) : 0;
}

qint64 MediaObject::totalTime() const
{
    return d->player ? qMax<qint64>(0, backendValue(d->player, "duration").toLongLong()) : 0;
}

qint64 MediaObject::remainingTime() const
{
    if (d->atEnd)
        return 0;
    return qMax<qint64>(0, totalTime() - currentTime());
}

// Commands reach a player only with a source, and a source without a player is in the error state.
void MediaObject::play()
{
    if (d->hasError || d->source.isEmpty())
        return;
    d->atEnd = false;
    callBackend(d->player, "play");
    updateState();
}

void MediaObject::pause()
{
    if (d->hasError || d->source.isEmpty())
        return;
    d->atEnd = false;
    callBackend(d->player, "pause");
    updateState();
}

void MediaObject::stop()
{
    if (d->hasError || d->source.isEmpty())
        return;
    d->atEnd = false;
    callBackend(d->player, "stop");
    updateState();
}

void MediaObject::seek(qint64 time)
{
    if (d->hasError || d->source.isEmpty())
        return;
    d->atEnd = false;
    callBackend(d->player, "setPosition", Q_ARG(qint64, qMax<qint64>(0, time)));
    updateState();
}

void MediaObject::updateState()
{
    State state = StoppedState;
    if (d->hasError) {
        state = ErrorState;
    } else if (d->atEnd || !d->player) {
        state = StoppedState;
    } else {
        switch (QMediaPlayer::State(backendValue(d->player, "state").toInt())) {
        case QMediaPlayer::PlayingState:
            state = PlayingState;
            break;
        case QMediaPlayer::PausedState:
            state = PausedState;
            break;
        case QMediaPlayer::StoppedState:
            state = QMediaPlayer::MediaStatus(backendValue(d->player, "mediaStatus").toInt()) == QMediaPlayer::LoadingMedia
                ? LoadingState
                : StoppedState;
            break;
        }
    }
    if (state == d->state)
        return;
    const State oldState = d->state;
    d->state = state;
    Q_EMIT stateChanged(state, oldState);
}

void MediaObject::reportError(const QString& text)
{
    // Only the first error of a source counts; what follows from it says nothing new.
    if (d->hasError)
        return;
    d->hasError = true;
    d->errorString = text;
    qCWarning(orvelLoggingCategory) << "media error:" << text;
    if (d->player)
        callBackend(d->player, "stop");
    updateState();
}

} // namespace Tunbel
