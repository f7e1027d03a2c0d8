#ifndef ORVEL_PLATFORM_TUNBEL_MULTIMEDIA_LIBRARY_H
#define ORVEL_PLATFORM_TUNBEL_MULTIMEDIA_LIBRARY_H

// Qt Multimedia and its widgets, opened when the first player, picture or type question needs them
// instead of linked: a process that shows no media never maps them, nor the sound, codec and
// session libraries they bring. The layer's other files reach the library's classes through their
// virtual functions, their properties, slots and signals by name, and the calls below.

class QMediaPlayer;
class QObject;
class QString;
class QUrl;
class QVideoWidget;
class QWidget;

namespace Tunbel {

namespace MultimediaLibrary {

// Whether the libraries opened with every call and every member by name that the layer uses. They
// are opened on the first call of any function here and stay for the life of the process.
bool isAvailable();

// A new player or picture output owned by parent, or null without the library.
QMediaPlayer* newPlayer(QObject* parent);
QVideoWidget* newVideoWidget(QWidget* parent);

// The player's calls that are neither virtual nor meta-object members. An empty URL unloads.
void setMedia(QMediaPlayer* player, const QUrl& url);
void setVideoOutput(QMediaPlayer* player, QVideoWidget* output);
// The player's error code (QMediaPlayer::Error).
int errorCode(const QMediaPlayer* player);
// Whether the player found a backend to play with.
bool hasBackend(const QMediaPlayer* player);
// Whether the installed backends may play the MIME type; false without the library.
bool mayPlay(const QString& mimeType);

} // namespace MultimediaLibrary

} // namespace Tunbel

#endif
