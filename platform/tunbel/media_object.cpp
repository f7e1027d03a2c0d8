#include "platform/tunbel/media_object.h"

#include "platform/zi18n/zi18n.h"
#include "settings/orvel_logging.h"

#include <QFileInfo>
#include <QMediaContent>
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

MediaObject::MediaObject(QObject* parent)
    : QObject(parent)
    , d(new Private)
{
    // For queued connections and signal recorders of callers.
    qRegisterMetaType<Tunbel::State>();
    d->player = new QMediaPlayer(this);
    // Often enough for a seek slider to move smoothly.
    d->player->setNotifyInterval(250);

    connect(d->player, &QMediaPlayer::stateChanged, this, &MediaObject::updateState);
    connect(d->player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::EndOfMedia || d->atEnd || d->hasError) {
            updateState();
            return;
        }
        d->atEnd = true;
        updateState();
        Q_EMIT finished();
    });
    connect(
        d->player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, [this](QMediaPlayer::Error error) {
            if (error == QMediaPlayer::NoError)
                return;
            const QString text = d->player->errorString();
            reportError(text.isEmpty() ? backendErrorText(error) : text);
        });
    connect(d->player, &QMediaPlayer::positionChanged, this, &MediaObject::tick);
    connect(d->player, &QMediaPlayer::durationChanged, this,
        [this](qint64 duration) { Q_EMIT totalTimeChanged(qMax<qint64>(0, duration)); });
    connect(d->player, &QMediaPlayer::seekableChanged, this, &MediaObject::seekableChanged);
    connect(d->player, QOverload<>::of(&QMediaPlayer::metaDataChanged), this, &MediaObject::metaDataChanged);
    // Whether there is a picture (and so its size) is part of what callers lay out from.
    connect(d->player, &QMediaPlayer::videoAvailableChanged, this, &MediaObject::metaDataChanged);
}

MediaObject::~MediaObject()
{
    // The backend's last signals must not reach a half-destroyed object.
    disconnect(d->player, nullptr, this, nullptr);
}

QMediaPlayer* MediaObject::backend() const
{
    return d->player;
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
        d->player->setMedia(QMediaContent());
        updateState();
        return;
    }
    const QUrl url = source.url();
    // A missing local file is known at once; the backend would only tell later, if at all.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        d->player->setMedia(QMediaContent());
        reportError(zi18n("The file %1 does not exist.", url.toLocalFile()));
        return;
    }
    if (!d->player->isAvailable()) {
        d->player->setMedia(QMediaContent());
        reportError(zi18n("No multimedia backend is available to play %1.", url.toDisplayString()));
        return;
    }
    d->player->setMedia(QMediaContent(url));
    updateState();
}

bool MediaObject::hasVideo() const
{
    return d->player->isVideoAvailable();
}

bool MediaObject::isSeekable() const
{
    return d->player->isSeekable();
}

qint64 MediaObject::currentTime() const
{
    return qMax<qint64>(0, d->player->position());
}

qint64 MediaObject::totalTime() const
{
    return qMax<qint64>(0, d->player->duration());
}

qint64 MediaObject::remainingTime() const
{
    if (d->atEnd)
        return 0;
    return qMax<qint64>(0, totalTime() - currentTime());
}

void MediaObject::play()
{
    if (d->hasError || d->source.isEmpty())
        return;
    d->atEnd = false;
    d->player->play();
    updateState();
}

void MediaObject::pause()
{
    if (d->hasError || d->source.isEmpty())
        return;
    d->atEnd = false;
    d->player->pause();
    updateState();
}

void MediaObject::stop()
{
    if (d->hasError || d->source.isEmpty())
        return;
    d->atEnd = false;
    d->player->stop();
    updateState();
}

void MediaObject::seek(qint64 time)
{
    if (d->hasError || d->source.isEmpty())
        return;
    d->atEnd = false;
    d->player->setPosition(qMax<qint64>(0, time));
    updateState();
}

void MediaObject::updateState()
{
    State state = StoppedState;
    if (d->hasError) {
        state = ErrorState;
    } else if (d->atEnd) {
        state = StoppedState;
    } else {
        switch (d->player->state()) {
        case QMediaPlayer::PlayingState:
            state = PlayingState;
            break;
        case QMediaPlayer::PausedState:
            state = PausedState;
            break;
        case QMediaPlayer::StoppedState:
            state = d->player->mediaStatus() == QMediaPlayer::LoadingMedia ? LoadingState : StoppedState;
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
    d->player->stop();
    updateState();
}

} // namespace Tunbel
