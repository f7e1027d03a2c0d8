// Key input: every key goes to the page as DOM key events first; what the page leaves, the view
// uses for scrolling, for the continuous key scroll with Shift, for pressing the focused element
// with Return and for the access-key mode.

#include "core/document_impl.h"
#include "core/node_ref.h"
#include "part/orvel_part.h"
#include "view/orvel_view.h"
#include "view/orvel_view_state.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

// Interval (ms) and step (pixels) of the key scroll, by speed level: slow single pixels at first,
// then more pixels per tick once the interval has reached 20 ms.
struct KeyScrollSpeed {
    int interval;
    int step;
};
constexpr KeyScrollSpeed kKeyScrollSpeeds[] = {{320, 1}, {224, 1}, {160, 1}, {112, 1}, {80, 1}, {56, 1}, {40, 1},
    {28, 1}, {20, 1}, {20, 2}, {20, 3}, {20, 4}, {20, 6}, {20, 8}};
constexpr int kTopKeyScrollLevel = int(sizeof(kKeyScrollSpeeds) / sizeof(kKeyScrollSpeeds[0])) - 1;
constexpr int kStartKeyScrollLevel = 6;

enum KeyScrollDirection { ScrollLeft = 0, ScrollRight = 1, ScrollUp = 2, ScrollDown = 3 };

// The key-scroll direction of an arrow or vi-style letter; -1 for other keys.
int keyScrollDirection(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_H:
        return ScrollLeft;
    case Qt::Key_Right:
    case Qt::Key_L:
        return ScrollRight;
    case Qt::Key_Up:
    case Qt::Key_K:
        return ScrollUp;
    case Qt::Key_Down:
    case Qt::Key_J:
        return ScrollDown;
    default:
        return -1;
    }
}

bool onlyModifier(const QKeyEvent* event, Qt::KeyboardModifier modifier)
{
    return !(event->modifiers() & ~Qt::KeyboardModifiers(modifier));
}

} // namespace

bool OrvelView::dispatchKeyEventHelper(QKeyEvent* event, bool keypress)
{
    DOM::DocumentImpl* document = viewDocument();
    if (!document)
        return false;
    // Listeners may move the focus or take the node out of the page while it is dispatched.
    const DOM::NodeRef target(document->focusNode() ? document->focusNode() : document);
    return target->dispatchKeyEvent(event, keypress);
}

bool OrvelView::dispatchKeyEvent(QKeyEvent* event)
{
    if (!viewDocument() || event == d->postponedKeyRelease.get())
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (event->isAutoRepeat()) {
            // A held key: the page hears one "keypress" per repetition and no further "keydown".
            // The release held back before this press is dropped without running the view's own
            // handling: the press itself gets that once the page leaves it, so a held key scrolls
            // once per repetition, not twice.
            const bool consumed = dispatchKeyEventHelper(event, true);
            d->postponedKeyRelease.reset();
            return consumed;
        }
        if (dispatchKeyEventHelper(event, false))
            return true;
        return dispatchKeyEventHelper(event, true);
    }
    d->postponedKeyRelease.reset();
    if (event->isAutoRepeat()) {
        // Not dispatched: the page hears one "keyup" when the key is really let go.
        d->postponedKeyRelease = std::make_unique<QKeyEvent>(
            event->type(), event->key(), event->modifiers(), event->text(), true, ushort(event->count()));
        d->postponedKeyRelease->setAccepted(event->isAccepted());
        return true;
    }
    return dispatchKeyEventHelper(event, false);
}

void OrvelView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_accessKeys.enabled && key == Qt::Key_Control && onlyModifier(event, Qt::ControlModifier)
        && !m_accessKeys.shown) {
        // Shown on the release, unless another key comes in between.
        m_accessKeys.armed = true;
        event->accept();
        return;
    }
    // Ctrl held for a chord (Ctrl+Home, Ctrl+F ...) was not pressed alone: its release shows no
    // labels, whichever of the two keys is let go first.
    if (key != Qt::Key_Control)
        m_accessKeys.armed = false;
    if (key == Qt::Key_Shift && onlyModifier(event, Qt::ShiftModifier))
        d->setFlag(OrvelViewState::LoneShiftHeld, true);
    if (m_accessKeys.shown) {
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            accessKeysTimeout();
        } else {
            if (key != Qt::Key_Shift)
                accessKeysTimeout();
            handleAccessKey(event);
        }
        event->accept();
        return;
    }
    if (dispatchKeyEvent(event)) {
        event->accept();
        return;
    }
    // In caret mode the caret keys come before scrolling. Where no element has the focus the key
    // went to the document itself, and no element's default handling offered it to the caret.
    if (OrvelPart* component = part(); component && component->isCaretMode() && caretKeyPressEvent(event))
        return;

    const int pageOverlap = qMin(30, visibleHeight());
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    if (event->modifiers() & Qt::ShiftModifier) {
        const int direction = keyScrollDirection(key);
        if (key == Qt::Key_Space)
            vertical->setValue(vertical->value() - (visibleHeight() - pageOverlap));
        else if (direction >= 0)
            keyScroll(direction);
        event->accept();
        return;
    }

    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (key == Qt::Key_Space || key == Qt::Key_PageDown) {
            setSmoothScrollRequest(true);
            vertical->setValue(vertical->value() + visibleHeight() - pageOverlap);
        } else if (key == Qt::Key_PageUp) {
            setSmoothScrollRequest(true);
            vertical->setValue(vertical->value() - (visibleHeight() - pageOverlap));
        } else if (key == Qt::Key_Home) {
            vertical->setValue(0);
            horizontal->setValue(0);
        } else {
            vertical->setValue(contentsHeight() - visibleHeight());
        }
        if (d->flag(OrvelViewState::KeyScrollPaused))
            stopKeyScroll();
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_H:
    case Qt::Key_Right:
    case Qt::Key_L:
    case Qt::Key_Up:
    case Qt::Key_K:
    case Qt::Key_Down:
    case Qt::Key_J: {
        // An arrow first stops a running key scroll; only the next one moves.
        if (d->keyScrollTimer && !d->flag(OrvelViewState::KeyScrollPaused)) {
            stopKeyScroll();
            event->accept();
            return;
        }
        const int direction = keyScrollDirection(key);
        const int delta = direction == ScrollLeft || direction == ScrollUp ? -10 : 10;
        QScrollBar* bar = direction == ScrollLeft || direction == ScrollRight ? horizontal : vertical;
        bar->setValue(bar->value() + delta);
        if (d->keyScrollTimer)
            stopKeyScroll();
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The element's own key handling activates it; the view only shows it pressed.
        DOM::DocumentImpl* document = viewDocument();
        if (document && document->focusNode())
            document->focusNode()->setActive(true);
        event->accept();
        return;
    }
    case Qt::Key_Shift:
        event->ignore();
        return;
    default:
        stopKeyScroll();
        event->ignore();
        return;
    }
}

void OrvelView::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (d->flag(OrvelViewState::LoneShiftHeld) && key != Qt::Key_Shift)
        d->setFlag(OrvelViewState::LoneShiftHeld, false);
    if (key == Qt::Key_Shift && d->flag(OrvelViewState::LoneShiftHeld) && !(event->modifiers() & Qt::ShiftModifier)
        && d->keyScrollTimer) {
        // A lone tap of Shift pauses the key scroll and the next one resumes it.
        const bool paused = !d->flag(OrvelViewState::KeyScrollPaused);
        d->setFlag(OrvelViewState::KeyScrollPaused, paused);
        if (paused)
            stopSmoothScrolling();
    }
    if (m_accessKeys.enabled) {
        if (m_accessKeys.armed) {
            if (key == Qt::Key_Control && !(event->modifiers() & Qt::ControlModifier)) {
                showAccessKeys();
                event->accept();
                return;
            }
            m_accessKeys.armed = false;
        } else if (m_accessKeys.shown) {
            accessKeysTimeout();
            event->accept();
            return;
        }
    }
    if (dispatchKeyEvent(event)) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void OrvelView::keyScroll(int direction)
{
    const int current = int(d->viewFlags & OrvelViewState::KeyScrollDirectionMask);
    const bool paused = d->flag(OrvelViewState::KeyScrollPaused);
    const bool running = d->keyScrollTimer != 0;
    // Directions come in pairs: left and right, up and down.
    const int opposite = direction ^ 1;
    int level = d->keyScrollSpeedLevel;
    if (running && current == direction) {
        if (paused || level == kTopKeyScrollLevel) {
            d->setFlag(OrvelViewState::KeyScrollPaused, false);
            return;
        }
        ++level;
    } else if (running && current == opposite && !paused) {
        // The opposite key brakes; the scroll keeps its direction.
        if (level == 0) {
            d->setFlag(OrvelViewState::KeyScrollPaused, false);
            return;
        }
        --level;
    } else {
        d->viewFlags = (d->viewFlags & ~quint32(OrvelViewState::KeyScrollDirectionMask)) | quint32(direction);
        level = kStartKeyScrollLevel;
    }
    d->keyScrollSpeedLevel = level;
    d->keyScrollStep = kKeyScrollSpeeds[level].step;
    const int timer = startTimer(kKeyScrollSpeeds[level].interval, Qt::CoarseTimer);
    if (d->keyScrollTimer)
        killTimer(d->keyScrollTimer);
    d->keyScrollTimer = timer;
    d->setFlag(OrvelViewState::KeyScrollPaused, false);
}

void OrvelView::stopKeyScroll()
{
    if (d->keyScrollTimer)
        killTimer(d->keyScrollTimer);
    d->keyScrollTimer = 0;
    d->setFlag(OrvelViewState::KeyScrollPaused, false);
}
