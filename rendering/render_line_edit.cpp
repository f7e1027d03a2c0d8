/*
 * Backs a page's text input with a real line-edit widget and keeps the two in step. Typing travels
 * from the widget's textChanged signal through slotTextChanged() into the element;
 * refreshFromElement() carries the element's value back, with m_updatingWidget set so that the
 * echo stops there. Change events go out from commitChange(), which reads the widget's modified
 * flag and runs on Return or when the page's focus leaves. The widget stays parked off screen, so
 * the completion pop-up works out its own place from the view. Stored form history fills the
 * completion object at construction and can be cleared from the context menu.
 */
#include "rendering/render_line_edit.h"

#include "core/document_impl.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "part/orvel_part.h"
#include "platform/grammo/grammo_background_checker.h"
#include "platform/grammo/grammo_dialog.h"
#include "platform/zcompletion/zcompletion.h"
#include "platform/zconfigwidgets/zstandard_action.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "rendering/web_shortcut.h"
#include "settings/orvel_logging.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderLineEdit);

CompletionWidget::CompletionWidget(QWidget* parent)
    : ZCompletionBox(parent)
{
}

QPoint CompletionWidget::globalPositionHint() const
{
    // QWidget and OrvelWidget are separate bases of LineEditWidget, so getting from one to the
    // other needs a run-time cast. A parent of another kind gives null and falls back to the base
    // class's placement.
    auto* engine = dynamic_cast<OrvelWidget*>(parentWidget());
    if (!engine) {
        qCDebug(orvelLoggingCategory) << "CompletionWidget has no OrvelWidget parent";
        return ZCompletionBox::globalPositionHint();
    }
    // The field is parked out of sight; the box goes under the place the page shows it at, which
    // already takes the view's zoom and scrolling into account.
    QPoint position;
    OrvelView* view = widgetTopLevelPosition(engine->widgetState(), position);
    if (!view)
        return QPoint(0, 0);
    const int zoom = view->zoomLevel();
    // The widget's height knows nothing of the zoom, while the position does, so the height alone
    // is scaled here: 20 pixels at zoom 150 become 30.
    const int fieldHeight = zoom == 100 ? parentWidget()->height() : parentWidget()->height() * zoom / 100;
    return view->mapToGlobal(QPoint(position.x(), position.y() + fieldHeight));
}

LineEditWidget::LineEditWidget(DOM::HTMLInputElementImpl* element, OrvelView* view, QWidget* parent)
    : ZLineEdit(parent)
    , m_element(element)
    , m_view(view)
    , m_actions(new ZActionCollection(this))
{
    widgetState()->setOffscreen(true);
    setAttribute(Qt::WA_MouseTracking);
    m_spellingAction = ZStandardAction::spelling(this, SLOT(slotCheckSpelling()), m_actions);
    m_actions->addAction(QString(), m_spellingAction);
    // The box must be a child of this widget: globalPositionHint() reaches the field's page
    // position and height through parentWidget().
    auto* box = new CompletionWidget(this);
    box->setObjectName(QStringLiteral("completion box"));
    box->setFont(font());
    setCompletionBox(box);
}

LineEditWidget::~LineEditWidget() = default;

bool LineEditWidget::event(QEvent* event)
{
    return ZLineEdit::event(event);
}

void LineEditWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Moving with a button down extends the selection; it never drags the selected text away.
    const bool dragging = dragEnabled();
    setDragEnabled(false);
    ZLineEdit::mouseMoveEvent(event);
    setDragEnabled(dragging);
}

// Starts from Qt's standard menu and adds entries as the field's state allows, judged afresh for
// each menu. Returns null when Qt has no standard menu to give, which contextMenuEvent() checks
// for.
QMenu* LineEditWidget::buildContextMenu()
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return nullptr;
    if (inputAllowsAutocompletion(m_element)) {
        menu->addSeparator();
        QAction* clear
            = menu->addAction(QIcon::fromTheme(QStringLiteral("edit-clear-history")), zi18n("Clear &History"));
        // No completion object, or one without items, leaves the entry visible but disabled.
        ZCompletion* completion = compObj();
        clear->setEnabled(completion && !completion->isEmpty());
        connect(clear, &QAction::triggered, this, &LineEditWidget::clearHistoryActivated);
    }
    if (echoMode() == QLineEdit::Normal && !isReadOnly()) {
        menu->addSeparator();
        // This action is a member reused by each menu and is not owned by it, so it outlives the
        // deleted menu, and its enabled state has to be set again every time.
        menu->addAction(m_spellingAction);
        m_spellingAction->setEnabled(!text().isEmpty());
    }
    OrvelPart* part = m_view ? m_view->part() : nullptr;
    if (part && !part->onlyLocalReferences()) {
        menu->addSeparator();
        QAction* shortcut = menu->addAction(zi18n("Create Web Shortcut"));
        connect(shortcut, &QAction::triggered, this, &LineEditWidget::slotCreateWebShortcut);
    }
    return menu;
}

void LineEditWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = buildContextMenu();
    if (!menu)
        return;
    emit aboutToShowContextMenu(menu);
    // exec() returns once the menu has closed, so listeners of aboutToShowContextMenu() can still
    // alter the menu before this line, and it can be deleted right after.
    menu->exec(event->globalPos());
    delete menu;
}

// Two stores are emptied: the view's history under the element's name, the same key the
// RenderLineEdit constructor reads with, and this field's own completion object. Without the
// second, the open field would go on offering the old entries.
void LineEditWidget::clearHistoryActivated()
{
    if (m_view)
        m_view->clearCompletionHistory(m_element->name().string());
    if (ZCompletion* completion = compObj())
        completion->clear();
}

// Opens the dialog without waiting for it: show() returns at once and the results arrive later
// through the connected slots. The connections are made first, so that nothing emitted from
// setBuffer() or show() is missed.
void LineEditWidget::slotCheckSpelling()
{
    if (text().isEmpty())
        return;
    auto* dialog = new Grammo::Dialog(new Grammo::BackgroundChecker(this), nullptr);
    connect(dialog, &Grammo::Dialog::replace, this, &LineEditWidget::spellCheckerCorrected);
    connect(dialog, &Grammo::Dialog::misspelling, this, &LineEditWidget::spellCheckerMisspelling);
    connect(dialog, &Grammo::Dialog::done, this, &LineEditWidget::slotSpellCheckDone);
    connect(dialog, &Grammo::Dialog::cancel, this, &LineEditWidget::spellCheckerFinished);
    connect(dialog, &Grammo::Dialog::stop, this, &LineEditWidget::spellCheckerFinished);
    dialog->setBuffer(text());
    dialog->show();
}

void LineEditWidget::spellCheckerMisspelling(const QString& word, int pos)
{
    setSelection(pos, word.length());
}

// Replaces one word by selecting it and inserting over the selection. With "see teh cat", position
// 4 and "the", characters 4 to 6 are replaced and the new word is left selected. The insertion
// emits textChanged, so the element follows through slotTextChanged().
void LineEditWidget::spellCheckerCorrected(const QString& old, int pos, const QString& corrected)
{
    if (old == corrected)
        return;
    setSelection(pos, old.length());
    insert(corrected);
    setSelection(pos, corrected.length());
}

void LineEditWidget::slotSpellCheckDone(const QString& newText)
{
    // Corrections already applied one by one may have brought the field to this text. Calling
    // setText() regardless would drop the undo history and reset the modified flag that
    // commitChange() depends on.
    if (newText != text())
        setText(newText);
}

void LineEditWidget::spellCheckerFinished() { }

void LineEditWidget::slotCreateWebShortcut()
{
    OrvelPart* part = m_view ? m_view->part() : nullptr;
    if (!part)
        return;
    WebShortcut::create(WebShortcut::queryFor(m_element, part->baseURL()));
}

// Estimates the width from the font's height, half of it per character, and lets the style add its
// frame and margins. Size 20 in a font 16 high gives 21 * 16 / 2 = 168 before the style's share;
// size 0 gives 17 * 16 / 2 = 136.
QSize lineEditIntrinsicSize(QLineEdit* edit, const QFont& font, int size)
{
    const int chars = size < 1 ? 17 : size + 1;
    const QFontMetrics metrics(font);
    // Multiplying before halving keeps the odd pixel of each character: 21 * 15 / 2 is 157, where
    // 21 * (15 / 2) would be 147.
    const int w = chars * metrics.height() / 2;
    const int h = qMax(metrics.lineSpacing(), 14);
    QStyleOptionFrame option;
    option.initFrom(edit);
    if (edit->hasFrame())
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QSize contents = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), edit);
    const QSize strut = QApplication::globalStrut();
    return QSize(qMax(contents.width(), strut.width()), qMax(contents.height(), strut.height()));
}

const RenderStyle* lineStyleOf(const RenderObject* object, bool firstLine)
{
    RenderStyle* style = object->style();
    // The flag spares the pseudo-style lookup for objects without a first-line style; if the
    // lookup finds nothing, the ordinary style is returned, which may be null.
    if (firstLine && style && object->flag(RenderObject::HasFirstLineStyle)) {
        if (RenderStyle* first = style->findPseudoStyle(FirstLine))
            return first;
    }
    return style;
}

bool inputAllowsAutocompletion(const DOM::HTMLInputElementImpl* input)
{
    const DOM::HTMLFormElementImpl* form = input->form();
    // Both the input and its form have to agree; an input outside a form answers for itself.
    return input->autoComplete() && (!form || form->autoComplete());
}

RenderLineEdit::RenderLineEdit(DOM::HTMLInputElementImpl* element)
    : RenderFormElement(element, "RenderLineEdit")
{
    auto* edit = new LineEditWidget(element, hostView(), widgetParent());
    connect(edit, &QLineEdit::returnPressed, this, &RenderLineEdit::slotReturnPressed);
    connect(edit, &QLineEdit::textChanged, this, &RenderLineEdit::slotTextChanged);
    if (element->inputType() == DOM::HTMLInputElementImpl::PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    if (inputAllowsAutocompletion(element) && hostView()) {
        const QStringList items = hostView()->formCompletionItems(element->name().string());
        if (!items.isEmpty()) {
            edit->completionObject()->setItems(items);
            // The completion box takes no keys of its own here, so Tab leaves the field as usual.
            edit->setContextMenuPolicy(Qt::NoContextMenu);
        }
    }
    installWidget(edit);
}

RenderLineEdit::~RenderLineEdit() = default;

LineEditWidget* RenderLineEdit::lineEdit() const
{
    // Null when no widget is hosted or it is of another class. Callers test the result each time,
    // since page scripts can take the widget away between two calls.
    return qobject_cast<LineEditWidget*>(hostedWidget());
}

DOM::HTMLInputElementImpl* RenderLineEdit::inputElement() const
{
    // The cast is unchecked and holds because the constructor accepts nothing but an input
    // element. An anonymous object has no such node, which is why computeMinMaxWidths() tests for
    // that first.
    return static_cast<DOM::HTMLInputElementImpl*>(node());
}

void RenderLineEdit::setStyle(RenderStyle* style)
{
    RenderFormElement::setStyle(style);
    LineEditWidget* edit = lineEdit();
    if (!edit)
        return;
    const Qt::Alignment alignment = textAlignmentFlags();
    if (edit->alignment() != alignment)
        edit->setAlignment(alignment);

    // One layer with an image anywhere in the chain is enough to give up the clear button, even
    // when the control otherwise has its native look.
    bool backgroundImage = false;
    for (const StyleBackgroundLayer* layer = &style->backgroundLayers(); layer; layer = layer->next)
        backgroundImage = backgroundImage || layer->image;
    if (isNativeLook() && !backgroundImage) {
        if (!edit->isClearButtonShown()) {
            edit->setClearButtonShown(true);
            // The button is a child widget with events of its own, so the view has to filter them
            // separately. Child windows such as pop-ups are passed over, and this runs only when
            // the button is switched on, not at each style change.
            if (OrvelView* view = hostView()) {
                for (QWidget* child : edit->findChildren<QWidget*>()) {
                    if (!child->isWindow() && child->objectName() == QLatin1String("ZLineEditButton"))
                        child->installEventFilter(view);
                }
            }
        }
    } else if (edit->isClearButtonShown()) {
        edit->setClearButtonShown(false);
    }
    // Done after the button has been switched on or off, so that the proxy style gets the width
    // now in use; a negative width is passed on as 0.
    if (OrvelProxyStyle* proxy = proxyStyle())
        proxy->setClearButtonWidth(qMax(0, edit->clearButtonUsedSize().width()));
}

void RenderLineEdit::refreshFromElement()
{
    DOM::HTMLInputElementImpl* element = inputElement();
    if (LineEditWidget* edit = lineEdit()) {
        // The minimum is taken as a long, before narrowing to int, so a huge attribute value
        // becomes 32767 instead of wrapping. A negative length leaves the widget's limit alone.
        const int maxLength = int(qMin(element->maxLength(), 32767L));
        if (edit->maxLength() != maxLength && maxLength >= 0)
            edit->setMaxLength(maxLength);
        const QString value = element->value().string();
        // Equal text is left untouched, as setting it again would disturb the user's cursor and
        // selection for nothing.
        if (edit->text() != value) {
            m_updatingWidget = true;
            // Replacing the text moves the cursor, so its place is read first and put back after;
            // a place beyond the end of a shorter value is pulled back to that end by Qt.
            const int cursor = edit->cursorPosition();
            edit->setTextWithoutFade(value);
            edit->setCursorPosition(cursor);
            m_updatingWidget = false;
        }
        edit->setReadOnly(element->readOnly());
        QString placeholder = element->placeholder().string();
        placeholder.remove(QLatin1Char('\n'));
        placeholder.remove(QLatin1Char('\r'));
        edit->setPlaceholderText(placeholder);
    }
    RenderFormElement::refreshFromElement();
}

void RenderLineEdit::slotTextChanged(const QString& text)
{
    // This change came from refreshFromElement(); writing it back would make the element take its
    // own value for user input.
    if (m_updatingWidget)
        return;
    inputElement()->setValueFromWidget(DOM::DOMString(text.isNull() ? QString(QLatin1String("")) : text));
}

void RenderLineEdit::commitChange()
{
    LineEditWidget* edit = lineEdit();
    // The modified flag marks edits made by the user since the last commit, so a second call
    // without typing in between sends no second event.
    if (!edit || !edit->isModified())
        return;
    inputElement()->dispatchChangeEvent();
    // The change handler may have removed the element and with it the widget.
    if (LineEditWidget* still = lineEdit())
        still->setModified(false);
}

void RenderLineEdit::slotReturnPressed()
{
    LineEditWidget* edit = lineEdit();
    if (!edit)
        return;
    // The argument asks for the existing box without creating one. Return on a highlighted entry
    // only closes the list; neither the change event nor the form submission happens until Return
    // is pressed again.
    ZCompletionBox* box = edit->completionBox(false);
    if (box && box->isVisible() && box->currentRow() >= 0) {
        box->hide();
        return;
    }
    // The change and submit handlers may remove the element; hold this object meanwhile.
    ref();
    // The change event comes before submission, so that a handler can still adjust the value that
    // is sent.
    commitChange();
    DOM::HTMLInputElementImpl* element = inputElement();
    if (DOM::HTMLFormElementImpl* form = element->form())
        form->submitByEnterKey();
    deref();
}

void RenderLineEdit::computeMinMaxWidths()
{
    if (LineEditWidget* edit = lineEdit()) {
        // An anonymous object has no size attribute to read; 0 selects the default of 17
        // characters.
        const int size = isAnonymous() ? 0 : inputElement()->size();
        const QSize natural = lineEditIntrinsicSize(edit, styleFont(style()), size);
        setNaturalSize(natural.width(), natural.height());
    }
    RenderFormElement::computeMinMaxWidths();
}

// Places the baseline half an ascent below the middle of the content box, less 2 pixels. With
// margin 2, padding 1 on both sides, no borders, ascent 12 and height 22 the result is 2 + 1 + 6 +
// 21 / 2 - 2 = 17.
int RenderLineEdit::baselinePosition(bool firstLine) const
{
    int t = 0;
    int b = 0;
    LineEditWidget* edit = lineEdit();
    // Borders are counted only for a frameless widget.
    if (edit && !edit->hasFrame()) {
        t = borderTopWidth();
        b = borderBottomWidth();
    }
    const QFontMetrics metrics(styleFont(lineStyleOf(this, firstLine)));
    const int top = cssPaddingTop();
    const int bottom = cssPaddingBottom();
    return qint16(marginTop() + top + t + metrics.ascent() / 2 + (boxHeight() - t - b - top - bottom + 1) / 2 - 2);
}

void RenderLineEdit::selectAll()
{
    if (LineEditWidget* edit = lineEdit())
        edit->selectAll();
}

long RenderLineEdit::selectionStart() const
{
    LineEditWidget* edit = lineEdit();
    if (!edit)
        return 0;
    // Qt answers -1 for the start of an absent selection, so the cursor stands in; selectionEnd()
    // does the same, and a bare caret reads as an empty range.
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

long RenderLineEdit::selectionEnd() const
{
    LineEditWidget* edit = lineEdit();
    if (!edit)
        return 0;
    return edit->hasSelectedText() ? edit->selectionStart() + edit->selectedText().length() : edit->cursorPosition();
}

void RenderLineEdit::setSelectionStart(long offset)
{
    LineEditWidget* edit = lineEdit();
    if (!edit)
        return;
    // The end has to be read before setCursorPosition(), which drops the selection. With
    // characters 1 to 4 of "hello" selected, offset 2 leaves 2 to 4 selected, while offset 9 is
    // clamped to 5, past the old end, and leaves just a caret there.
    const long end = selectionEnd();
    const int start = int(qBound(0L, offset, long(edit->text().length())));
    edit->setCursorPosition(start);
    if (start < end)
        edit->setSelection(start, int(end - start));
}

void RenderLineEdit::setSelectionEnd(long offset)
{
    LineEditWidget* edit = lineEdit();
    if (!edit)
        return;
    // The mirror case: the old start is read before the cursor moves, and an end at or before it
    // leaves a caret at the new end.
    const long start = selectionStart();
    const int end = int(qBound(0L, offset, long(edit->text().length())));
    edit->setCursorPosition(end);
    if (start < end)
        edit->setSelection(int(start), int(end - start));
}

void RenderLineEdit::setSelectionRange(long start, long end)
{
    LineEditWidget* edit = lineEdit();
    if (!edit)
        return;
    const long length = edit->text().length();
    // Both ends are clamped to the text, so 2 to 99 in "hello" becomes 2 to 5, a selection of
    // three characters.
    const int from = int(qBound(0L, start, length));
    const int to = int(qBound(0L, end, length));
    edit->setCursorPosition(to);
    edit->setSelection(from, to - from);
}

// The length comes first here, while setSelection() takes the start first.
void RenderLineEdit::highlightRange(int length, int start)
{
    if (LineEditWidget* edit = lineEdit())
        edit->setSelection(start, length);
}

} // namespace orvel
