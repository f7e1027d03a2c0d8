#include "rendering/render_text_area.h"

#include "core/document_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "part/orvel_part.h"
#include "platform/zwidgetsaddons/zcursor.h"
#include "rendering/render_line_edit.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimerEvent>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderTextArea);

TextAreaWidget::TextAreaWidget(QWidget* parent)
    : ZTextEdit(parent)
{
    // The editor draws its caret by inverting the pixels beneath it. The page renders this widget
    // into a buffer cleared to transparent, where the inversion leaves nothing that shows, so the
    // widget draws a caret of its own in the text colour instead.
    setCursorWidth(0);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextAreaWidget::restartCaret);
}

TextAreaWidget::~TextAreaWidget() = default;

bool TextAreaWidget::event(QEvent* event)
{
    const bool handled = ZTextEdit::event(event);
    // The page does not scroll under a text area, whether or not the text itself could.
    if (event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return handled;
}

void TextAreaWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_tabChangesFocus && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        event->ignore();
        return;
    }
    ZTextEdit::keyPressEvent(event);
}

void TextAreaWidget::scrollContentsBy(int dx, int dy)
{
    ZTextEdit::scrollContentsBy(dx, dy);
    // The page paints this widget from its own buffer; moved pixels would be stale there.
    update();
}

// The focus reaches this widget through the page (the element's focus), not through Qt's own
// focus changes, which the view keeps from hosted widgets.
void TextAreaWidget::focusInEvent(QFocusEvent* event)
{
    ZTextEdit::focusInEvent(event);
    m_hasCaretFocus = true;
    restartCaret();
}

void TextAreaWidget::focusOutEvent(QFocusEvent* event)
{
    ZTextEdit::focusOutEvent(event);
    // A context menu of its own keeps the caret, as the editor keeps its selection then.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_hasCaretFocus = false;
    m_caretBlink.stop();
    m_caretOn = false;
    updateCaret();
}

QRect TextAreaWidget::caretRect() const
{
    const QRect cursor = cursorRect();
    return QRect(cursor.left(), cursor.top(), 1, cursor.height());
}

void TextAreaWidget::restartCaret()
{
    m_caretBlink.stop();
    m_caretOn = m_hasCaretFocus && !isReadOnly();
    if (m_caretOn) {
        const int flashTime = QApplication::cursorFlashTime();
        if (flashTime >= 2)
            m_caretBlink.start(flashTime / 2, this);
    }
    updateCaret();
}

void TextAreaWidget::updateCaret()
{
    // Both the old and the new place: a moved caret must leave nothing behind.
    viewport()->update(m_paintedCaret);
    if (m_caretOn)
        viewport()->update(caretRect());
}

void TextAreaWidget::paintEvent(QPaintEvent* event)
{
    ZTextEdit::paintEvent(event);
    m_paintedCaret = QRect();
    if (!m_caretOn)
        return;
    m_paintedCaret = caretRect();
    QPainter painter(viewport());
    painter.fillRect(m_paintedCaret, palette().brush(QPalette::Text));
}

void TextAreaWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_caretBlink.timerId()) {
        ZTextEdit::timerEvent(event);
        return;
    }
    m_caretOn = !m_caretOn;
    updateCaret();
}

namespace {

// The editor lays long texts out lazily, as they are painted; visual lines and the document size
// are asked for here before any paint.
void layOutWholeDocument(QTextEdit* edit)
{
    QTextDocument* document = edit->document();
    document->documentLayout()->blockBoundingRect(document->lastBlock());
}

} // namespace

QString hardWrappedText(QTextEdit* edit)
{
    layOutWholeDocument(edit);
    QString text;
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::Start);
    while (!cursor.atEnd()) {
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        text += cursor.selectedText();
        cursor.clearSelection();
        if (!cursor.movePosition(QTextCursor::Right))
            break;
        text += QLatin1Char('\n');
        cursor.movePosition(QTextCursor::StartOfLine);
    }
    // The cursor reports paragraph ends as U+2029; the value holds line feeds.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

int documentPositionForWrappedOffset(QTextEdit* edit, int offset)
{
    layOutWholeDocument(edit);
    // The same walk as hardWrappedText, so that offset and position agree wherever the editor puts
    // its line ends: a wrap at a blank drops the blank for the line feed, a wrap inside a word adds
    // the line feed.
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::Start);
    int valuePosition = 0;
    for (;;) {
        const int lineStart = cursor.position();
        cursor.movePosition(QTextCursor::EndOfLine);
        const int lineEnd = cursor.position();
        if (offset <= valuePosition + lineEnd - lineStart)
            return lineStart + offset - valuePosition;
        valuePosition += lineEnd - lineStart + 1;
        if (cursor.atEnd() || !cursor.movePosition(QTextCursor::Right))
            return lineEnd;
        cursor.movePosition(QTextCursor::StartOfLine);
        if (offset < valuePosition)
            return cursor.position();
    }
}

namespace {

// Longer than any word of real text.
constexpr int maxWordLength = 10000;

bool holdsOverlongWord(const QString& text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > maxWordLength)
            return true;
    }
    return false;
}

// The editor cannot lay out a document taller than 2^23 pixels: past that height its layout
// stops making progress, however the text is split into paragraphs or pages. Every character can
// take a visual line of its own (a box one character wide, or a text of line feeds), so the editor
// is given no more characters than lines of the font fit into half that height; the other half is
// room for lines that a fallback font makes taller.
constexpr int displayHeightBudget = 1 << 22;

int displayLimit(int lineSpacing)
{
    return qMax(1, displayHeightBudget / qMax(1, lineSpacing));
}

} // namespace

int displayableLength(const QString& value, int lineSpacing)
{
    const int limit = displayLimit(lineSpacing);
    if (value.size() <= limit)
        return value.size();
    // A character of two halves is shown whole or not at all.
    if (value.at(limit - 1).isHighSurrogate() && value.at(limit).isLowSurrogate())
        return limit - 1;
    return limit;
}

void replaceTextKeepingPrefix(QTextEdit* edit, const QString& oldText, const QString& value)
{
    const bool blocked = edit->blockSignals(true);
    const int horizontal = edit->horizontalScrollBar()->value();
    const int vertical = edit->verticalScrollBar()->value();
    int prefix = 0;
    const int shorter = qMin(oldText.size(), value.size());
    while (prefix < shorter && oldText.at(prefix) == value.at(prefix))
        ++prefix;
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(prefix);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(value.mid(prefix));
    cursor.movePosition(oldText.isEmpty() ? QTextCursor::Start : QTextCursor::End);
    edit->setTextCursor(cursor);
    edit->horizontalScrollBar()->setValue(horizontal);
    edit->verticalScrollBar()->setValue(vertical);
    edit->blockSignals(blocked);
}

namespace {

Qt::ScrollBarPolicy policyForOverflow(RenderStyle::Overflow overflow)
{
    switch (overflow) {
    case RenderStyle::OverflowHidden:
        return Qt::ScrollBarAlwaysOff;
    case RenderStyle::OverflowScroll:
        return Qt::ScrollBarAlwaysOn;
    default:
        return Qt::ScrollBarAsNeeded;
    }
}

const OrvelSettings* componentSettings(DOM::DocumentImpl* document)
{
    OrvelView* view = document ? document->view() : nullptr;
    OrvelPart* part = view ? view->part() : nullptr;
    return part ? part->settings() : nullptr;
}

} // namespace

RenderTextArea::RenderTextArea(DOM::HTMLTextAreaElementImpl* element)
    : RenderFormElement(element, "RenderTextArea")
{
    // Hosted by the view itself, unlike the other controls; installWidget moves it where it belongs.
    OrvelView* view = hostView();
    auto* edit = new TextAreaWidget(view);
    edit->setLineWrapMode(
        element->wrap() != DOM::HTMLTextAreaElementImpl::WrapOff ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ZCursor::setAutoHideCursor(edit->viewport(), true);
    edit->setAcceptRichText(false);
    edit->widgetState()->setOffscreen(true);
    edit->setMouseTracking(true);
    installWidget(edit);

    if (const OrvelSettings* settings = componentSettings(element->document())) {
        edit->setCheckSpellingEnabled(settings->autoSpellCheck());
        edit->setTabChangesFocus(!settings->allowTabulation());
    }
    connect(edit, &QTextEdit::textChanged, this, &RenderTextArea::slotTextChanged);
    setText(element->value().string());
    m_alignment = int(edit->alignment());
}

RenderTextArea::~RenderTextArea() = default;

void RenderTextArea::detach()
{
    // The element reads its value from the widget while it has one; keep it past re-rendering.
    // Saved here rather than at destruction, which an event in progress may put off past the
    // element's own end.
    if (textEdit() && node())
        textAreaElement()->setCachedValue(text());
    RenderFormElement::detach();
}

TextAreaWidget* RenderTextArea::textEdit() const
{
    return static_cast<TextAreaWidget*>(hostedWidget());
}

DOM::HTMLTextAreaElementImpl* RenderTextArea::textAreaElement() const
{
    return static_cast<DOM::HTMLTextAreaElementImpl*>(node());
}

void RenderTextArea::setStyle(RenderStyle* style)
{
    // The editor lays its text out again as soon as it gets a new font, so its share of the value
    // is fitted to that font's lines: cut before the font comes, grown after it. Edits between font
    // changes are the user's, and stay as they are.
    TextAreaWidget* fitted = textEdit();
    const int lineSpacing = fitted && style ? QFontMetrics(styleFont(style)).lineSpacing() : 0;
    const bool refit = fitted && style && lineSpacing != m_displayLineSpacing;
    const int limit = displayLimit(lineSpacing);
    if (refit && fitted->document()->characterCount() - 1 > limit)
        fitDisplay(lineSpacing);
    RenderFormElement::setStyle(style);
    // One short of the limit may be a character of two halves left whole.
    if (refit && textEdit() == fitted && !m_undisplayed.isEmpty()
        && fitted->document()->characterCount() - 1 < limit - 1)
        fitDisplay(lineSpacing);
    if (refit)
        m_displayLineSpacing = lineSpacing;
    TextAreaWidget* edit = textEdit();
    if (!edit)
        return;
    const int alignment = int(textAlignmentFlags());
    if (alignment != m_alignment) {
        m_alignment = alignment;
        DOM::HTMLTextAreaElementImpl* element = textAreaElement();
        const bool stale = element->hasUnsubmittedChange();
        const bool blocked = edit->blockSignals(true);
        const int horizontal = edit->horizontalScrollBar()->value();
        const int vertical = edit->verticalScrollBar()->value();
        const QTextCursor kept = edit->textCursor();
        edit->selectAll();
        edit->setAlignment(Qt::Alignment(alignment));
        edit->setTextCursor(kept);
        edit->horizontalScrollBar()->setValue(horizontal);
        edit->verticalScrollBar()->setValue(vertical);
        edit->blockSignals(blocked);
        if (!stale)
            element->clearUnsubmittedChange();
    }
    edit->setHorizontalScrollBarPolicy(policyForOverflow(style->overflowX()));
    edit->setVerticalScrollBarPolicy(policyForOverflow(style->overflowY()));
}

void RenderTextArea::fitDisplay(int lineSpacing)
{
    TextAreaWidget* edit = textEdit();
    const QTextCursor kept = edit->textCursor();
    showValue(edit->toPlainText() + m_undisplayed, lineSpacing);
    const int end = edit->document()->characterCount() - 1;
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(qMin(kept.anchor(), end));
    cursor.setPosition(qMin(kept.position(), end), QTextCursor::KeepAnchor);
    const bool blocked = edit->blockSignals(true);
    edit->setTextCursor(cursor);
    edit->blockSignals(blocked);
}

void RenderTextArea::layout()
{
    RenderFormElement::layout();
    // A hidden widget hears of its size only when shown; the hard-wrapped value and the scroll
    // sizes need its text laid out at the width the page gives it now.
    TextAreaWidget* edit = textEdit();
    if (edit && !edit->isVisible()) {
        QResizeEvent resize(edit->size(), QSize());
        QCoreApplication::sendEvent(edit, &resize);
        edit->setAttribute(Qt::WA_PendingResizeEvent, false);
        // The editor lays its text out when its viewport hears of its size.
        QWidget* viewport = edit->viewport();
        QResizeEvent viewportResize(viewport->size(), QSize());
        QCoreApplication::sendEvent(viewport, &viewportResize);
        viewport->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

void RenderTextArea::refreshFromElement()
{
    if (TextAreaWidget* edit = textEdit()) {
        DOM::HTMLTextAreaElementImpl* element = textAreaElement();
        edit->setReadOnly(element->readOnly());
        edit->setPlaceholderText(element->placeholder().string());
    }
    RenderFormElement::refreshFromElement();
}

void RenderTextArea::slotTextChanged()
{
    textAreaElement()->widgetTextChanged(text());
}

QString RenderTextArea::text() const
{
    TextAreaWidget* edit = textEdit();
    if (!edit)
        return QString();
    // The part the editor does not hold has no visual lines to wrap at.
    if (textAreaElement()->wrap() == DOM::HTMLTextAreaElementImpl::WrapHard)
        return hardWrappedText(edit) + m_undisplayed;
    return edit->toPlainText() + m_undisplayed;
}

void RenderTextArea::setText(const QString& value)
{
    TextAreaWidget* edit = textEdit();
    if (!edit)
        return;
    if (value == text())
        return;
    showValue(value, edit->fontMetrics().lineSpacing());
}

void RenderTextArea::showValue(const QString& value, int lineSpacing)
{
    TextAreaWidget* edit = textEdit();
    const int shown = displayableLength(value, lineSpacing);
    if (shown < value.size() && shown != edit->document()->characterCount() - 1) {
        qCInfo(orvelLoggingCategory) << "A text area shows the first" << shown << "of the" << value.size()
                                     << "characters of its value, as many as its editor can lay out; the value"
                                     << "keeps them all";
    }
    m_displayLineSpacing = lineSpacing;
    const QString displayed = shown < value.size() ? value.left(shown) : value;
    const bool keptRest = !m_undisplayed.isEmpty();
    m_undisplayed = shown < value.size() ? value.mid(shown) : QString();
    // The editor breaks a word too wide for the box at the edge, but finds that out by measuring
    // the rest of the word again for every line it fills: a run of a few hundred thousand
    // characters without a blank held it for minutes. A text with such a run breaks its lines
    // anywhere, which for that run is what the edge gives anyway.
    const QTextOption::WrapMode wordWrap
        = holdsOverlongWord(displayed) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (edit->wordWrapMode() != wordWrap)
        edit->setWordWrapMode(wordWrap);
    replaceTextKeepingPrefix(edit, edit->toPlainText(), displayed);
    // Undoing this would bring back a share of the value that the rest kept beside it does not
    // continue, and so double or drop a piece of the value.
    if (keptRest || !m_undisplayed.isEmpty())
        edit->document()->clearUndoRedoStacks();
}

void RenderTextArea::commitChange()
{
    DOM::HTMLTextAreaElementImpl* element = textAreaElement();
    if (!textEdit() || isAnonymous() || !(element->stateBits() & DOM::HTMLTextAreaElementImpl::WidgetChangedBit))
        return;
    element->clearWidgetChanged();
    element->dispatchChangeEvent();
}

void RenderTextArea::computeMinMaxWidths()
{
    TextAreaWidget* edit = textEdit();
    if (edit) {
        const QFontMetrics metrics(styleFont(style()));
        edit->setTabStopDistance(8 * metrics.horizontalAdvance(QLatin1Char(' ')));
        QStyle* widgetStyle = edit->style();
        const auto metric = [widgetStyle](QStyle::PixelMetric which) {
            return qMax(0, widgetStyle->pixelMetric(which, nullptr, nullptr));
        };
        const int hs = metric(QStyle::PM_LayoutHorizontalSpacing);
        const int vs = metric(QStyle::PM_LayoutVerticalSpacing);
        const int lm = metric(QStyle::PM_LayoutLeftMargin);
        const int rm = metric(QStyle::PM_LayoutRightMargin);
        const int tm = metric(QStyle::PM_LayoutTopMargin);
        const int bm = metric(QStyle::PM_LayoutBottomMargin);

        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->lineWidth();
        option.midLineWidth = edit->midLineWidth();
        option.frameShape = QFrame::Shape(edit->frameShape());
        const QRect contents = widgetStyle->subElementRect(QStyle::SE_ShapedFrameContents, &option, edit);
        const int frameWidth = option.rect.width() - contents.width();
        const int frameHeight = option.rect.height() - contents.height();

        DOM::HTMLTextAreaElementImpl* element = textAreaElement();
        const int cols = element->cols() < 2 ? 1 : element->cols();
        const int rows = element->rows() < 2 ? 1 : element->rows();
        const int charWidth = metrics.horizontalAdvance(QLatin1Char('x'));
        const int lineSpacing = metrics.lineSpacing();
        const int scrollBarHeight
            = edit->lineWrapMode() != QTextEdit::NoWrap ? 0 : vs + edit->horizontalScrollBar()->sizeHint().height();

        // Counted in 64 bits and held to the 16-bit range of the natural size, so that cols or
        // rows in the hundreds of millions give the widest or tallest box instead of a wrapped one.
        const qint64 width = qint64(hs) + lm + rm + frameWidth + qint64(cols) * charWidth
            + edit->verticalScrollBar()->sizeHint().width() - cssPaddingLeft() - cssPaddingRight();
        const qint64 height = qint64(bm) + tm + frameHeight + qint64(rows) * lineSpacing + scrollBarHeight
            - cssPaddingTop() - cssPaddingBottom();
        setNaturalSize(int(qBound<qint64>(-32768, width, 32767)), int(qBound<qint64>(-32768, height, 32767)));
    }
    RenderFormElement::computeMinMaxWidths();
}

int RenderTextArea::scrollHeight() const
{
    TextAreaWidget* edit = textEdit();
    if (!edit)
        return RenderFormElement::scrollHeight();
    layOutWholeDocument(edit);
    return qMax(qRound(edit->document()->size().height()), clientHeight());
}

int RenderTextArea::mappedOffset(long offset) const
{
    const int position = int(qBound(0L, offset, long(INT_MAX)));
    if (textAreaElement()->wrap() == DOM::HTMLTextAreaElementImpl::WrapHard)
        return documentPositionForWrappedOffset(textEdit(), position);
    return position;
}

void RenderTextArea::selectAll()
{
    if (TextAreaWidget* edit = textEdit())
        edit->selectAll();
}

long RenderTextArea::selectionStart() const
{
    TextAreaWidget* edit = textEdit();
    return edit ? edit->textCursor().selectionStart() : 0;
}

long RenderTextArea::selectionEnd() const
{
    TextAreaWidget* edit = textEdit();
    return edit ? edit->textCursor().selectionEnd() : 0;
}

void RenderTextArea::setSelectionStart(long offset)
{
    TextAreaWidget* edit = textEdit();
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(qMin(mappedOffset(offset), edit->document()->characterCount() - 1));
    edit->setTextCursor(cursor);
}

void RenderTextArea::setSelectionEnd(long offset)
{
    TextAreaWidget* edit = textEdit();
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(qMin(mappedOffset(offset), edit->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

void RenderTextArea::setSelectionRange(long start, long end)
{
    setSelectionStart(start);
    setSelectionEnd(end);
}

void RenderTextArea::highlightWord(int length, int start)
{
    if (TextAreaWidget* edit = textEdit())
        edit->highlightWord(length, start);
}

} // namespace orvel
