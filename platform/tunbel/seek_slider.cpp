/*
 * Ties a horizontal slider to a media object in both directions. Ticks and state changes of the
 * media object move the handle, and a value the user picks goes back as a seek. Moving the handle
 * or its range from code would count as such a pick, so both block the slider's signals first.
 */
#include "platform/tunbel/seek_slider.h"

#include "platform/tunbel/media_object.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>

#include <limits>

namespace Tunbel {

// The slider counts in milliseconds; media longer than an int can count is shown up to that.
static int sliderValue(qint64 time)
{
    // Negative times become 0; the upper end, 2147483647 ms, is a little under 25 days.
    return int(qBound<qint64>(0, time, std::numeric_limits<int>::max()));
}

SeekSlider::SeekSlider(MediaObject* mediaObject, QWidget* parent)
    : QWidget(parent)
    , m_mediaObject(mediaObject)
    , m_slider(new QSlider(Qt::Horizontal, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider);
    // Seek once the user lets go, not for every pixel of a drag.
    m_slider->setTracking(false);
    connect(m_slider, &QSlider::valueChanged, this, &SeekSlider::seekTo);

    if (m_mediaObject) {
        connect(m_mediaObject, &MediaObject::tick, this, &SeekSlider::showTime);
        connect(m_mediaObject, &MediaObject::totalTimeChanged, this, &SeekSlider::updateRange);
        connect(m_mediaObject, &MediaObject::seekableChanged, this, &SeekSlider::updateEnabled);
        connect(m_mediaObject, &MediaObject::stateChanged, this, [this] {
            updateEnabled();
            showTime(m_mediaObject->currentTime());
        });
    }
    updateRange();
    updateEnabled();
}

SeekSlider::~SeekSlider() = default;

void SeekSlider::updateRange()
{
    // A shorter range pulls the value down: at 90000, a new total of 60000 would emit valueChanged
    // and seek to 60000.
    const QSignalBlocker blocker(m_slider);
    m_slider->setRange(0, m_mediaObject ? sliderValue(m_mediaObject->totalTime()) : 0);
}

void SeekSlider::updateEnabled()
{
    const State state = m_mediaObject ? m_mediaObject->state() : StoppedState;
    m_slider->setEnabled(
        m_mediaObject && m_mediaObject->isSeekable() && (state == PlayingState || state == PausedState));
}

void SeekSlider::showTime(qint64 time)
{
    // Ticks must not pull the handle away from the user during a drag.
    if (m_slider->isSliderDown())
        return;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(sliderValue(time));
}

void SeekSlider::seekTo(int value)
{
    if (m_mediaObject)
        m_mediaObject->seek(value);
}

} // namespace Tunbel
