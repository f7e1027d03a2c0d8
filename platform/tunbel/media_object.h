#ifndef ORVEL_PLATFORM_TUNBEL_MEDIA_OBJECT_H
#define ORVEL_PLATFORM_TUNBEL_MEDIA_OBJECT_H

#include "platform/tunbel/media_source.h"

#include <QObject>
#include <QString>

#include <memory>

class QMediaPlayer;

namespace Tunbel {
Q_NAMESPACE

// The playback state of a media object. The values are seen by callers (the playing state is 2)
// and must stay as they are.
enum State {
    StoppedState = 0,
    LoadingState = 1,
    PlayingState = 2,
    PausedState = 3,
    // A source that cannot be played, or no backend to play it with. Only a new source leaves it.
    ErrorState = 4,
};
Q_ENUM_NS(State)

class VideoPlayer;

// One source and its playback. Times are in milliseconds; the work happens asynchronously in the
// backend, and every change of the state is announced by stateChanged.
class MediaObject : public QObject {
    Q_OBJECT
public:
    explicit MediaObject(QObject* parent = nullptr);
    ~MediaObject() override;

    State state() const;
    // Why the state is ErrorState; empty otherwise.
    QString errorString() const;

    MediaSource currentSource() const;
    // Loads the source without playing it; a playing source is stopped first.
    void setCurrentSource(const MediaSource& source);

    bool hasVideo() const;
    bool isSeekable() const;
    qint64 currentTime() const;
    // 0 while the length is not known.
    qint64 totalTime() const;
    // 0 once the end was reached, else what is left of the total time (0 when that is unknown).
    qint64 remainingTime() const;

public Q_SLOTS:
    void play();
    void pause();
    void stop();
    void seek(qint64 time);

Q_SIGNALS:
    void stateChanged(Tunbel::State newState, Tunbel::State oldState);
    // Playback reached the end of the source.
    void finished();
    void metaDataChanged();
    // The current time while playing, a few times a second.
    void tick(qint64 time);
    void totalTimeChanged(qint64 totalTime);
    void seekableChanged(bool seekable);

private Q_SLOTS:
    void updateState();
    void backendStatusChanged();
    void backendError();
    void backendDurationChanged(qint64 duration);

private:
    friend class VideoPlayer;
    // Null when Qt Multimedia cannot be opened; the object then plays nothing.
    QMediaPlayer* backend() const;

    void reportError(const QString& text);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Tunbel

#endif
