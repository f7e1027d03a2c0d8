/*
 * Hosts a media player and its control bar in one container widget whose vertical layout doubles
 * as the record of what exists: the player at index 0, the bar at index 1. setPlayer() puts the
 * player in, a later layout() adds the bar if the element asks for controls, and eventFilter()
 * shows or hides it for video. When metadata arrives, the natural size is renewed and another
 * layout requested. The bar drives the player's media object through signals and follows its state
 * to choose between play and pause.
 */
#include "rendering/render_media.h"

#include "html/html_media_element.h"
#include "html/media_player.h"
#include "platform/tunbel/seek_slider.h"
#include "platform/tunbel/video_widget.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/ztoggle_full_screen_action.h"
#include "rendering/render_frames.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderMedia);

RenderMedia::RenderMedia(HTMLMediaElement* element)
    : RenderWidget(element, "RenderMedia")
{
    auto* container = new QWidget;
    // A layout constructed with a widget installs itself there, which is how containerLayout()
    // finds it again.
    new QVBoxLayout(container);
    installWidget(container);
}

HTMLMediaElement* RenderMedia::mediaElement() const
{
    return isAnonymous() ? nullptr : dynamic_cast<HTMLMediaElement*>(node());
}

QVBoxLayout* RenderMedia::containerLayout() const
{
    return widget() ? qobject_cast<QVBoxLayout*>(widget()->layout()) : nullptr;
}

QWidget* RenderMedia::controls() const
{
    QVBoxLayout* layout = containerLayout();
    // Index 1 exists only after layout() has added the bar, so before that the result is null.
    QLayoutItem* item = layout && layout->count() > 1 ? layout->itemAt(1) : nullptr;
    return item ? item->widget() : nullptr;
}

void RenderMedia::setPlayer(MediaPlayer* player)
{
    // Handing over the same player again must end here, or the code below would schedule the
    // player in use for deletion.
    if (player == m_player)
        return;
    if (m_player)
        m_player->deleteLater();
    // A null player only lets go of the old one; nothing is connected or inserted.
    m_player = player;
    QVBoxLayout* layout = containerLayout();
    if (!player || !layout)
        return;
    connect(player->mediaObject(), &Tunbel::MediaObject::metaDataChanged, this, &RenderMedia::slotMetaDataChanged);
    // The container becomes the player's parent and so destroys it along with itself.
    player->setParent(widget());
    layout->insertWidget(0, player);
}

void RenderMedia::layout()
{
    computeWidth();
    computeHeight();
    layoutWidgetAtBoxSize(this);
    HTMLMediaElement* element = mediaElement();
    QVBoxLayout* layout = containerLayout();
    // A count of 1 means that the player stands alone, so repeated layouts do not add a second
    // bar.
    if (element && layout && m_player && element->controls() && layout->count() == 1) {
        QWidget* container = widget();
        auto* bar = new MediaControls(m_player, container);
        layout->addWidget(bar);
        // An audio bar always shows. For video the pointer may already be over the container, in
        // which case no Enter event would come to reveal the new bar.
        bar->setVisible(!element->showsVideo() || container->testAttribute(Qt::WA_UnderMouse));
    }
    markNeedsLayout(false);
}

// Only watches: the event goes on to RenderWidget whether or not the bar changed. Audio is left
// out, so its bar stays visible.
bool RenderMedia::eventFilter(QObject* watched, QEvent* event)
{
    HTMLMediaElement* element = mediaElement();
    QWidget* bar = controls();
    if (bar && element && element->showsVideo() && watched == widget()) {
        switch (event->type()) {
        case QEvent::FocusOut:
        case QEvent::Leave:
            bar->hide();
            break;
        case QEvent::FocusIn:
        case QEvent::Enter:
            bar->show();
            break;
        default:
            break;
        }
    }
    return RenderWidget::eventFilter(watched, event);
}

void RenderMedia::slotMetaDataChanged()
{
    HTMLMediaElement* element = mediaElement();
    if (!element || !m_player)
        return;
    if (element->showsVideo()) {
        const QSize hint = m_player->videoSize();
        // An invalid QSize has -1 on both sides and leaves the natural size as it was; 0 is
        // accepted.
        if (hint.width() >= 0 && hint.height() >= 0)
            setNaturalSize(hint.width(), hint.height());
    } else if (widget()) {
        // Audio keeps only its controls, and takes their size: the player goes before the container is measured.
        m_player->hide();
        const QSize hint = widget()->sizeHint();
        if (hint.width() >= 0 && hint.height() >= 0)
            setNaturalSize(hint.width(), hint.height());
    }
    // markNeedsLayout() does not touch the width bounds, so those measured from the old natural
    // size have to be dropped separately.
    invalidateWidthBounds();
    markNeedsLayout(true);
}

// The player must not be null here, as its media object is read at once. Later it may be destroyed
// before the bar, which is why m_player is a guarded pointer.
MediaControls::MediaControls(Tunbel::VideoPlayer* player, QWidget* parent)
    : QWidget(parent)
    , m_player(player)
{
    Tunbel::MediaObject* media = player->mediaObject();
    auto* layout = new QHBoxLayout(this);
    m_play = new QPushButton(QIcon::fromTheme(QStringLiteral("media-playback-start")), zi18n("Play"), this);
    connect(m_play, &QPushButton::clicked, media, &Tunbel::MediaObject::play);
    m_pause = new QPushButton(QIcon::fromTheme(QStringLiteral("media-playback-pause")), zi18n("Pause"), this);
    connect(m_pause, &QPushButton::clicked, media, &Tunbel::MediaObject::pause);
    auto* slider = new Tunbel::SeekSlider(media, this);
    auto* action = new ZToggleFullScreenAction(this);
    action->setObjectName(QStringLiteral("OrvelMediaPlayerFullScreenAction"));
    m_fullScreen = new QToolButton(this);
    m_fullScreen->setDefaultAction(action);
    m_fullScreen->setCheckable(true);
    connect(action, &QAction::toggled, this, &MediaControls::slotToggled);
    layout->addWidget(m_play);
    layout->addWidget(m_pause);
    layout->addWidget(slider);
    layout->addWidget(m_fullScreen);
    // stateChanged reports only later changes, so the present state is applied by hand; otherwise
    // both buttons would show at first.
    slotStateChanged(media->state());
    connect(media, &Tunbel::MediaObject::stateChanged, this, &MediaControls::slotStateChanged);
}

// Every state other than playing, be it paused, stopped or still loading, offers the play button.
void MediaControls::slotStateChanged(Tunbel::State state)
{
    const bool playing = state == Tunbel::PlayingState;
    m_pause->setVisible(playing);
    m_play->setVisible(!playing);
}

void MediaControls::slotToggled(bool on)
{
    // With the player gone or without a video widget, the toggle has no effect on the screen.
    Tunbel::VideoWidget* video = m_player ? m_player->videoWidget() : nullptr;
    if (!video)
        return;
    if (on)
        video->enterFullScreen();
    else
        video->exitFullScreen();
}

} // namespace orvel
