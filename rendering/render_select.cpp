/*
 * Shows a select element as a combo box or a list box widget and carries the choice both ways.
 * refreshFromElement() brings the element's state to the widget: it swaps the widget if the kind
 * changed, then rebuilds the rows, then sets the selection. The two slots carry a user's choice
 * back into the options' selected flags and send the change event. m_ignoreSelectEvents keeps the
 * first direction from setting off the second. layout() measures the filled widget to get the
 * natural size, so the rows have to be in place before it runs.
 */
#include "rendering/render_select.h"

#include "core/local_name_ids.h"
#include "forms/html_option_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "rendering/render_line_edit.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderSelect);

ComboBoxWidget::ComboBoxWidget(QWidget* parent)
    : ZComboBox(false, parent)
{
    // The filter sits on the view present now; a view set later needs its own installEventFilter()
    // call for Tab to work in the pop-up.
    if (view())
        view()->installEventFilter(this);
}

ComboBoxWidget::~ComboBoxWidget() = default;

void ComboBoxWidget::showPopup()
{
    QPoint position;
    OrvelView* host = widgetTopLevelPosition(widgetState(), position);
    if (!host) {
        ZComboBox::showPopup();
        return;
    }
    // The pop-up opens below the widget as Qt places it; under zoom the box on screen is taller
    // than the widget, so the widget stands in lower for the time of the call.
    const int zoom = host->zoomLevel();
    if (zoom != 100) {
        // At a zoom of 150 and a hint of 20 this is 150 * 20 / 100 - 20 = 10 lower; a zoom below
        // 100 moves it up.
        const int hint = sizeHint().height();
        position.ry() += zoom * hint / 100 - hint;
    }
    QWidget* oldParent = parentWidget();
    const QPoint oldPosition = pos();
    // Moving and reparenting only serve to place the pop-up, so the widget's own signals stay
    // blocked around both steps but not while the pop-up opens.
    bool blocked = blockSignals(true);
    if (oldParent != host)
        setParent(host);
    move(position);
    blockSignals(blocked);
    ZComboBox::showPopup();
    blocked = blockSignals(true);
    // Setting a parent hides a widget in Qt, hence the show() after it. The position is restored
    // last because it is relative to the parent.
    if (parentWidget() != oldParent) {
        setParent(oldParent);
        show();
    }
    move(oldPosition);
    blockSignals(blocked);
}

void ComboBoxWidget::hidePopup()
{
    ZComboBox::hidePopup();
}

bool ComboBoxWidget::event(QEvent* event)
{
    // The combo box gets the event first; only a Return or Enter it left unaccepted opens the
    // pop-up.
    const bool handled = ZComboBox::event(event);
    if (event->type() == QEvent::KeyPress && !event->isAccepted()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showPopup();
            event->accept();
            return true;
        }
    }
    return handled;
}

bool ComboBoxWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // sendEvent() delivers at once, so the pop-up has dealt with the Escape before the
            // focus moves on. The Escape passes this filter too and goes through, being neither
            // Tab nor Backtab.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(view(), &escape);
            focusNextPrevChild(key == Qt::Key_Tab);
            return true;
        }
    }
    return ZComboBox::eventFilter(watched, event);
}

void ComboBoxWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    ZComboBox::keyPressEvent(event);
}

ListBoxWidget::ListBoxWidget(QWidget* parent)
    : QListWidget(parent)
{
}

ListBoxWidget::~ListBoxWidget() = default;

bool ListBoxWidget::event(QEvent* event)
{
    const bool handled = QListWidget::event(event);
    // The page does not scroll under a list box.
    if (event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return handled;
}

void ListBoxWidget::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    // The page paints this widget from its own buffer; scrolled pixels would be stale there.
    viewport()->update();
}

// Turns each run of spaces, tabs and line breaks into one space, also at the start and end: two
// spaces, "a", a line break, a space and "b" give " a b". Other blank characters, such as no-break
// spaces, stay.
QString collapseSelectWhiteSpace(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        const bool blank
            = c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
        if (blank) {
            if (!inRun)
                result += QLatin1Char(' ');
            inRun = true;
        } else {
            result += c;
            inRun = false;
        }
    }
    return result;
}

// The selection code uses one number as the index of both a row and a list item, so the row order
// has to follow listItems().
QVector<SelectRow> selectRows(const QVector<DOM::HTMLGenericFormElementImpl*>& items)
{
    static const DOM::DOMString label("label");
    static const DOM::DOMString disabled("disabled");
    QVector<SelectRow> rows;
    rows.reserve(items.size());
    for (DOM::HTMLGenericFormElementImpl* item : items) {
        SelectRow row;
        if (item->id() == DOM::ID_OPTGROUP) {
            row.text = collapseSelectWhiteSpace(item->getAttribute(label).string());
            row.selectable = false;
            row.enabled = !item->hasAttribute(disabled);
        } else if (item->id() == DOM::ID_OPTION) {
            auto* option = static_cast<DOM::HTMLOptionElementImpl*>(item);
            const DOM::DOMString optionLabel = option->getAttribute(label);
            QString text = optionLabel.isEmpty() ? option->text().string() : optionLabel.string();
            text = collapseSelectWhiteSpace(text);
            DOM::NodeImpl* parent = option->parentNode();
            const bool inGroup = parent && parent->isElementNode() && parent->id() == DOM::ID_OPTGROUP;
            // The indent goes in after the collapsing, which would cut its four spaces down to
            // one.
            if (inGroup)
                text.prepend(QLatin1String("    "));
            row.text = text;
            row.isOption = true;
            const bool groupDisabled = inGroup && static_cast<DOM::ElementImpl*>(parent)->hasAttribute(disabled);
            if (option->hasAttribute(disabled) || groupDisabled)
                row.selectable = row.enabled = false;
        } else {
            continue;
        }
        rows.append(row);
    }
    return rows;
}

namespace {

// Null for an index out of range and for a group label, so loops over the items can pass any row.
DOM::HTMLOptionElementImpl* optionAt(const QVector<DOM::HTMLGenericFormElementImpl*>& items, int index)
{
    if (index < 0 || index >= items.size() || items.at(index)->id() != DOM::ID_OPTION)
        return nullptr;
    return static_cast<DOM::HTMLOptionElementImpl*>(items.at(index));
}

Qt::ItemFlags rowFlags(Qt::ItemFlags flags, const SelectRow& row)
{
    if (!row.selectable)
        flags &= ~Qt::ItemIsSelectable;
    if (!row.enabled)
        flags &= ~Qt::ItemIsEnabled;
    return flags;
}

bool hasOption(const QVector<DOM::HTMLGenericFormElementImpl*>& items)
{
    for (DOM::HTMLGenericFormElementImpl* item : items) {
        if (item->id() == DOM::ID_OPTION)
            return true;
    }
    return false;
}

} // namespace

RenderSelect::RenderSelect(DOM::HTMLSelectElementImpl* element)
    : RenderFormElement(element, "RenderSelect")
{
    m_multiple = element->multiple();
    // The mask keeps the low 15 bits, so the value fits a qint16 and is never negative. A size of
    // 4 gives a list box; 0 or 1 gives a combo box unless the select is multiple.
    m_size = qint16(element->size() & 0x7fff);
    m_useListBox = unsigned(m_size) > 1 || m_multiple;
    if (m_useListBox) {
        createListBox();
    } else {
        createComboBox();
        proxyStyleForWidget();
    }
}

RenderSelect::~RenderSelect() = default;

DOM::HTMLSelectElementImpl* RenderSelect::selectElement() const
{
    return static_cast<DOM::HTMLSelectElementImpl*>(node());
}

// Also null when the hosted widget is of the other kind, so between a change of m_useListBox and
// installWidget() neither accessor returns a widget.
ComboBoxWidget* RenderSelect::comboBox() const
{
    return m_useListBox ? nullptr : qobject_cast<ComboBoxWidget*>(hostedWidget());
}

ListBoxWidget* RenderSelect::listBox() const
{
    return m_useListBox ? qobject_cast<ListBoxWidget*>(hostedWidget()) : nullptr;
}

void RenderSelect::createListBox()
{
    OrvelView* view = hostView();
    auto* list = new ListBoxWidget(view ? view->widget() : nullptr);
    list->widgetState()->setOffscreen(true);
    list->setSelectionMode(m_multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    connect(list, &QListWidget::itemSelectionChanged, this, &RenderSelect::slotSelectionChanged);
    m_ignoreSelectEvents = false;
    list->setMouseTracking(true);
    installWidget(list);
}

void RenderSelect::createComboBox()
{
    OrvelView* view = hostView();
    auto* combo = new ComboBoxWidget(view ? view->widget() : nullptr);
    combo->widgetState()->setOffscreen(true);
    combo->setMouseTracking(true);
    // Qt sends activated only for a user's choice, not for setCurrentIndex(), which
    // updateWidgetSelection() calls.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, &RenderSelect::slotSelected);
    installWidget(combo);
}

void RenderSelect::refreshFromElement()
{
    DOM::HTMLSelectElementImpl* element = selectElement();
    m_ignoreSelectEvents = true;
    const bool oldMultiple = m_multiple;
    const int oldSize = m_size;
    const bool oldListBox = m_useListBox;
    m_multiple = element->multiple();
    m_size = qint16(element->size() & 0x7fff);
    m_useListBox = unsigned(m_size) > 1 || m_multiple;

    if (oldMultiple != m_multiple || oldSize != m_size) {
        if (oldListBox != m_useListBox) {
            if (m_useListBox)
                createListBox();
            else
                createComboBox();
            // createListBox() clears the flag, and the rows and the selection are still to be
            // written.
            m_ignoreSelectEvents = true;
            if (style())
                setStyle(style());
        }
        if (ListBoxWidget* list = listBox(); list && oldMultiple != m_multiple)
            list->setSelectionMode(
                m_multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        m_selectionChanged = true;
        m_optionsChanged = true;
    }
    // Rows go first: each new row sets m_selectionChanged, because clearing the widget also lost
    // its selection.
    if (m_optionsChanged)
        rebuildRows();
    if (m_selectionChanged)
        updateWidgetSelection();
    m_ignoreSelectEvents = false;
    RenderFormElement::refreshFromElement();
}

void RenderSelect::rebuildRows()
{
    const QVector<DOM::HTMLGenericFormElementImpl*>& items = selectElement()->listItems();
    const QVector<SelectRow> rows = selectRows(items);
    if (ListBoxWidget* list = listBox()) {
        // Clearing can change the selection and signal it; m_ignoreSelectEvents, held by
        // refreshFromElement(), keeps that from reaching the options.
        list->clear();
        for (const SelectRow& row : rows) {
            auto* item = new QListWidgetItem(row.text, list);
            item->setFlags(rowFlags(item->flags(), row));
            m_selectionChanged = true;
        }
    } else if (ComboBoxWidget* combo = comboBox()) {
        combo->clear();
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        for (const SelectRow& row : rows) {
            combo->addItem(row.text);
            if (QStandardItem* item = model ? model->item(combo->count() - 1) : nullptr)
                item->setFlags(rowFlags(item->flags(), row));
            m_selectionChanged = true;
        }
        // New rows take the box's font only when it is set again.
        combo->setFont(combo->font());
    }
    invalidateWidthBounds();
    markNeedsLayout(true);
    m_optionsChanged = false;
}

void RenderSelect::updateWidgetSelection()
{
    const QVector<DOM::HTMLGenericFormElementImpl*>& items = selectElement()->listItems();
    if (ComboBoxWidget* combo = comboBox()) {
        bool found = false;
        // Going backwards lets the last selected option win and clears the flag on those before
        // it: with rows 1 and 3 selected, 3 becomes current and 1 loses its flag.
        for (int row = items.size() - 1; row >= 0; --row) {
            DOM::HTMLOptionElementImpl* option = optionAt(items, row);
            if (!option)
                continue;
            if (found) {
                option->setSelectedFlag(false);
            } else if (option->selectedFlag()) {
                combo->setCurrentIndex(row);
                found = true;
            }
        }
        // A combo box shows a choice whenever there is an option, so the first one is selected,
        // even a disabled one; group labels are passed over.
        if (!found) {
            for (int row = 0; row < items.size(); ++row) {
                if (DOM::HTMLOptionElementImpl* option = optionAt(items, row)) {
                    option->setSelectedFlag(true);
                    combo->setCurrentIndex(row);
                    break;
                }
            }
        }
    } else if (ListBoxWidget* list = listBox()) {
        for (int row = 0; row < items.size() && row < list->count(); ++row) {
            DOM::HTMLOptionElementImpl* option = optionAt(items, row);
            list->item(row)->setSelected(option && option->selectedFlag());
        }
    }
    m_selectionChanged = false;
}

void RenderSelect::slotSelected(int index)
{
    if (m_ignoreSelectEvents)
        return;
    const QVector<DOM::HTMLGenericFormElementImpl*>& items = selectElement()->listItems();
    if (index < 0 || index >= items.size())
        return;
    // A group label is not a choice: the option after it is, else the nearest one before it.
    int chosenRow = -1;
    // With a label at 0, options at 1 and 2 and a label at 3, index 0 gives row 1 and index 3
    // gives row 2.
    for (int row = index; row < items.size() && chosenRow < 0; ++row) {
        if (optionAt(items, row))
            chosenRow = row;
    }
    for (int row = index - 1; row >= 0 && chosenRow < 0; --row) {
        if (optionAt(items, row))
            chosenRow = row;
    }
    if (chosenRow < 0)
        return;
    DOM::HTMLOptionElementImpl* chosen = optionAt(items, chosenRow);
    bool deselectedOther = false;
    for (int row = 0; row < items.size(); ++row) {
        DOM::HTMLOptionElementImpl* option = optionAt(items, row);
        if (option && option != chosen && option->selectedFlag()) {
            option->setSelectedFlag(false);
            deselectedOther = true;
        }
    }
    // Read before the flag is set: choosing the current option again changes nothing and must not
    // send an event.
    const bool wasSelected = chosen->selectedFlag();
    chosen->setSelectedFlag(true);
    // After a label was picked, the widget still stands on it and is moved to the option. The flag
    // gets its old value back rather than a plain false.
    if (ComboBoxWidget* combo = comboBox(); combo && combo->currentIndex() != chosenRow) {
        const bool wasIgnoring = m_ignoreSelectEvents;
        m_ignoreSelectEvents = true;
        combo->setCurrentIndex(chosenRow);
        m_ignoreSelectEvents = wasIgnoring;
    }
    if (!wasSelected || deselectedOther)
        dispatchChangeHoldingReference();
}

void RenderSelect::slotSelectionChanged()
{
    if (m_ignoreSelectEvents)
        return;
    ListBoxWidget* list = listBox();
    if (!list)
        return;
    const QVector<DOM::HTMLGenericFormElementImpl*>& items = selectElement()->listItems();
    // Qt also signals when the selection was set to what it already was; only a real change is
    // a change for the page.
    bool changed = false;
    for (int row = 0; row < items.size() && row < list->count(); ++row) {
        DOM::HTMLOptionElementImpl* option = optionAt(items, row);
        if (!option)
            continue;
        const bool selected = list->item(row)->isSelected();
        if (option->selectedFlag() != selected) {
            option->setSelectedFlag(selected);
            changed = true;
        }
    }
    // All flags are written before the event goes out, so a change handler sees the complete
    // selection.
    if (changed)
        dispatchChangeHoldingReference();
}

void RenderSelect::dispatchChangeHoldingReference()
{
    // The change handler may remove the select and with it this object.
    ref();
    selectElement()->dispatchChangeEvent();
    // The object may be gone after this, so both slots make the call their last step.
    deref();
}

void RenderSelect::setStyle(RenderStyle* style)
{
    RenderFormElement::setStyle(style);
    if (comboBox())
        proxyStyleForWidget()->setCssLook(!isNativeLook());
}

void RenderSelect::layout()
{
    if (ListBoxWidget* list = listBox()) {
        QStyleOptionViewItem option;
        option.font = list->font();
        option.fontMetrics = QFontMetrics(list->font());
        int rowHeight = 0;
        int rowWidth = 0;
        for (int row = 0; row < list->count(); ++row) {
            const QSize hint = list->itemDelegate()->sizeHint(option, list->model()->index(row, 0));
            rowHeight = qMax(rowHeight, hint.height());
            rowWidth = qMax(rowWidth, hint.width());
        }
        const QFontMetrics metrics(list->font());
        if (rowHeight == 0)
            rowHeight = metrics.height();
        if (rowWidth == 0)
            rowWidth = metrics.horizontalAdvance(QLatin1Char('x'));
        // Without a size the list is as tall as its rows, up to 10: 4 rows give 4, 25 give 10. A
        // given size holds even with fewer rows.
        const int rows = m_size < 1 ? qMin(list->count(), 10) : m_size;
        QStyleOptionFrame frame;
        frame.initFrom(list);
        frame.lineWidth = list->lineWidth();
        frame.midLineWidth = list->midLineWidth();
        frame.frameShape = QFrame::Shape(list->frameShape());
        const QRect contents = list->style()->subElementRect(QStyle::SE_ShapedFrameContents, &frame, list);
        // A style may answer -1 here, which would otherwise narrow the box.
        const int spacing = qMax(0, list->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, nullptr));
        const int width = rowWidth + list->verticalScrollBar()->sizeHint().width() + spacing
            + (frame.rect.width() - contents.width()) - cssPaddingLeft() - cssPaddingRight();
        // Padding comes off because the box adds it around the content again. Six rows of 18, a
        // frame of 4 and paddings of 2 and 2 give 108 + 4 - 4 = 108.
        const int height
            = rows * rowHeight + (frame.rect.height() - contents.height()) - cssPaddingTop() - cssPaddingBottom();
        setNaturalSize(width, height);
    } else if (ComboBoxWidget* combo = comboBox()) {
        QSize hint = combo->sizeHint();
        // Under a CSS look the widget's own frame does not count: a frame width of 2 turns a hint
        // of 100 by 24 into 96 by 20.
        if (!isNativeLook()) {
            const int frame = 2 * combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, combo);
            hint -= QSize(frame, frame);
        }
        setNaturalSize(hint.width(), hint.height());
    }
    markNeedsLayout(true);
    RenderFormElement::layout();
    if (QWidget* widget = hostedWidget()) {
        DOM::HTMLSelectElementImpl* element = selectElement();
        // A select without options is disabled even if the element is not; one disabled option is
        // enough to count as having options.
        widget->setEnabled(hasOption(element->listItems()) && !element->disabled());
    }
}

void RenderSelect::computeMinMaxWidths()
{
    // The order matters: the refresh fills the rows and marks the box for layout, layout()
    // measures them, and the base then turns the natural size into bounds.
    if (m_optionsChanged)
        refreshFromElement();
    if (needsLayout())
        layout();
    // The layout() above served the measuring and may have cleared the mark; it is set again so
    // that the regular layout pass still comes.
    invalidateWidthBounds();
    markNeedsLayout(true);
    RenderFormElement::computeMinMaxWidths();
}

int RenderSelect::baselinePosition(bool firstLine) const
{
    if (m_useListBox)
        return RenderFormElement::baselinePosition(firstLine);
    const bool css = !isNativeLook();
    const int t = css ? borderTopWidth() : 0;
    const int b = css ? borderBottomWidth() : 0;
    const QFontMetrics metrics(styleFont(lineStyleOf(this, firstLine)));
    const int top = cssPaddingTop();
    const int bottom = cssPaddingBottom();
    // With borders of 1, paddings of 2, a height of 24, an ascent of 12 and no margin this is 1 +
    // 19 / 2 + 2 + 12 / 2 - 2 = 16, in whole-number division.
    return qint16(marginTop() + t + (boxHeight() - t - b - top - bottom + 1) / 2 + top + metrics.ascent() / 2 - 2);
}

} // namespace orvel
