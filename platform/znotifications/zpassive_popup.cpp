/*
 * Builds a small frameless notice, places it beside its anchor widget and hides it on a time-out
 * or a click. message() runs the whole path: setView() fills the labels, setTimeout() stores the
 * delay, and show() sizes, places and reveals the window, then starts the timer. Both ways of
 * going away end in hideEvent(), which stops the timer and, with auto-delete, disposes of the
 * object.
 */
#include "platform/znotifications/zpassive_popup.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// The frame gets no Qt parent, so nothing deletes it while the anchor lives unless auto-delete is
// on or the caller does it.
ZPassivePopup::ZPassivePopup(QWidget* parent)
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_anchor(parent)
    , m_hideTimer(new QTimer(this))
{
    // A window of its own (so the anchor's layout is untouched), gone with the anchor.
    if (parent)
        connect(parent, &QObject::destroyed, this, &QObject::deleteLater);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

ZPassivePopup::~ZPassivePopup() = default;

void ZPassivePopup::setView(const QString& caption, const QString& text, const QPixmap& icon)
{
    m_caption = caption;
    m_text = text;
    // The old layout must go first, since a widget accepts no second one. The labels belong to the
    // pop-up and not to the layout, so they are deleted separately; the timer is no widget and
    // survives.
    delete layout();
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto outer = new QVBoxLayout(this);
    auto head = new QHBoxLayout();
    if (!icon.isNull()) {
        auto iconLabel = new QLabel(this);
        iconLabel->setPixmap(icon);
        head->addWidget(iconLabel);
    }
    if (!caption.isEmpty()) {
        // The caption sits inside bold markup, so it is escaped to appear literally.
        auto captionLabel = new QLabel(QStringLiteral("<b>%1</b>").arg(caption.toHtmlEscaped()), this);
        captionLabel->setObjectName(QStringLiteral("caption"));
        head->addWidget(captionLabel, 1);
    }
    outer->addLayout(head);
    // The text is shown as plain text: notices may quote page content.
    auto textLabel = new QLabel(this);
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setText(text);
    textLabel->setObjectName(QStringLiteral("text"));
    outer->addWidget(textLabel);
}

void ZPassivePopup::setTimeout(int milliseconds)
{
    m_timeout = milliseconds;
    // A hidden pop-up only stores the value and show() starts the countdown; a visible one
    // restarts with the new delay.
    if (isVisible()) {
        if (m_timeout > 0)
            m_hideTimer->start(m_timeout);
        else
            m_hideTimer->stop();
    }
}

// QWidget::show() is not virtual, so a call through a QWidget pointer skips the placing and the
// timer. The size must be settled before moveNearAnchor(), which reads width() and height().
void ZPassivePopup::show()
{
    adjustSize();
    moveNearAnchor();
    QFrame::show();
    if (m_timeout > 0)
        m_hideTimer->start(m_timeout);
}

void ZPassivePopup::moveNearAnchor()
{
    QScreen* screen = m_anchor && m_anchor->screen() ? m_anchor->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    QPoint position;
    if (m_anchor && m_anchor->isVisible()) {
        // Above the anchor when there is room (status-bar icons sit at the bottom), else below.
        const QPoint top = m_anchor->mapToGlobal(QPoint(0, 0));
        // With the anchor's top at 580 and a height of 40 the pop-up starts at 540. With the top
        // at 20 it would start at -20, above an area beginning at 0, so it goes under the anchor
        // instead.
        position = QPoint(top.x(), top.y() - height());
        if (position.y() < area.top())
            position.setY(top.y() + m_anchor->height());
    } else {
        position = QPoint(area.right() - width(), area.bottom() - height());
    }
    // The inner qMax keeps the range valid when the pop-up is wider than the screen area; it then
    // lines up with the left edge. The next line does the same for the height and the top edge.
    position.setX(qBound(area.left(), position.x(), qMax(area.left(), area.right() - width())));
    position.setY(qBound(area.top(), position.y(), qMax(area.top(), area.bottom() - height())));
    move(position);
}

void ZPassivePopup::mouseReleaseEvent(QMouseEvent* event)
{
    // Emitted before hiding, so receivers still find the pop-up visible with its text.
    emit clicked();
    hide();
    event->accept();
}

void ZPassivePopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    m_hideTimer->stop();
    // Deletion is deferred because hide() may have been called from mouseReleaseEvent(), which is
    // still running on this object.
    if (m_autoDelete)
        deleteLater();
}

ZPassivePopup* ZPassivePopup::message(
    const QString& caption, const QString& text, const QPixmap& icon, QWidget* parent, int timeout)
{
    auto popup = new ZPassivePopup(parent);
    popup->setAutoDelete(true);
    popup->setView(caption, text, icon);
    // Only negative values take the default of 6000; 0 is passed on and keeps the pop-up until it
    // is clicked.
    popup->setTimeout(timeout < 0 ? int(DefaultTimeout) : timeout);
    popup->show();
    return popup;
}

ZPassivePopup* ZPassivePopup::message(const QString& text, QWidget* parent)
{
    return message(QString(), text, QPixmap(), parent);
}
