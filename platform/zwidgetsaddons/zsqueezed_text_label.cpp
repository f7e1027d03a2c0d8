/*
 * Keeps the full text in m_fullText and gives the QLabel base only what fits. Setting the text,
 * changing the elide mode and resizing all end in squeeze(), which recomputes the shown text from
 * the full one.
 */
#include "platform/zwidgetsaddons/zsqueezed_text_label.h"

#include <QFontMetrics>

ZSqueezedTextLabel::ZSqueezedTextLabel(QWidget* parent)
    : ZSqueezedTextLabel(QString(), parent)
{
}

ZSqueezedTextLabel::ZSqueezedTextLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(text);
}

ZSqueezedTextLabel::~ZSqueezedTextLabel() = default;

bool ZSqueezedTextLabel::isSqueezed() const
{
    return QLabel::text() != m_fullText;
}

void ZSqueezedTextLabel::setTextElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    squeeze();
}

QSize ZSqueezedTextLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    hint.setWidth(-1);
    return hint;
}

// Measured from the full text, not the elided one, so squeezing cannot shrink the hint in turn. A
// 100 pixel text with margin 2 and frame 1 asks for 106.
QSize ZSqueezedTextLabel::sizeHint() const
{
    const int width = fontMetrics().horizontalAdvance(m_fullText) + 2 * (margin() + frameWidth());
    return QSize(width, QLabel::sizeHint().height());
}

void ZSqueezedTextLabel::setText(const QString& text)
{
    m_fullText = text;
    squeeze();
}

void ZSqueezedTextLabel::clear()
{
    setText(QString());
}

void ZSqueezedTextLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    squeeze();
}

void ZSqueezedTextLabel::squeeze()
{
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_fullText, m_elideMode, qMax(0, room));
    // The qualified call matters: this class's own setText would overwrite m_fullText and recurse.
    QLabel::setText(shown);
    setToolTip(shown != m_fullText ? m_fullText : QString());
}
