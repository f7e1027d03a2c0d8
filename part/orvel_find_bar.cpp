/*
 * Builds the find bar and keeps its options, buttons and status in step with the finder that uses
 * it. An edit of the field or a change of most options goes out as searchChanged; the finder runs
 * the search and answers through setFoundMatch() and then setAtEnd(). setHasSelection() and
 * setHasCursor() keep a mask of the options on offer, which setOptions() obeys. The bar connects
 * its own slots in the constructor, so they run before those the finder connects later.
 */
#include "part/orvel_find_bar.h"

#include "platform/zcompletion/zhistory_combo_box.h"
#include "platform/zcompletion/zline_edit.h"
#include "platform/zconfigwidgets/zcolor_scheme.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zsqueezed_text_label.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QToolButton>

void Ui::OrvelFindBarBase::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("OrvelFindBarBase"));
    form->resize(640, 32);
    form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    horizontalLayout = new QHBoxLayout(form);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(0, 0, 0, 2);

    label = new QLabel(form);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    horizontalLayout->addWidget(label);

    m_find = new ZHistoryComboBox(form);
    m_find->setObjectName(QStringLiteral("m_find"));
    QSizePolicy fieldPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    fieldPolicy.setHorizontalStretch(10);
    m_find->setSizePolicy(fieldPolicy);
    m_find->setMinimumSize(60, 0);
    m_find->setMaximumWidth(180);
    m_find->setDuplicatesEnabled(false);
    horizontalLayout->addWidget(m_find);

    m_next = new QToolButton(form);
    m_next->setObjectName(QStringLiteral("m_next"));
    m_next->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_next->setIcon(QIcon::fromTheme(QStringLiteral("go-down-search")));
    horizontalLayout->addWidget(m_next);

    m_previous = new QToolButton(form);
    m_previous->setObjectName(QStringLiteral("m_previous"));
    m_previous->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_previous->setIcon(QIcon::fromTheme(QStringLiteral("go-up-search")));
    horizontalLayout->addWidget(m_previous);

    horizontalLayout->addItem(new QSpacerItem(14, 26, QSizePolicy::Fixed, QSizePolicy::Minimum));

    m_options = new QToolButton(form);
    m_options->setObjectName(QStringLiteral("m_options"));
    m_options->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_options->setCheckable(false);
    m_options->setPopupMode(QToolButton::InstantPopup);
    horizontalLayout->addWidget(m_options);

    // Equal stretching space on both sides keeps the status text in the middle of the room that is
    // left.
    horizontalLayout->addItem(new QSpacerItem(16, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_statusLabel = new ZSqueezedTextLabel(form);
    m_statusLabel->setObjectName(QStringLiteral("m_statusLabel"));
    horizontalLayout->addWidget(m_statusLabel);
    horizontalLayout->addItem(new QSpacerItem(16, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));

    label->setBuddy(m_find);
    retranslateUi(form);
    // Enter acts as a click on Next. A disabled button ignores click(), so Enter starts nothing
    // while the field is empty.
    if (QLineEdit* edit = m_find->lineEdit())
        QObject::connect(edit, &QLineEdit::returnPressed, m_next, &QToolButton::click);
    QMetaObject::connectSlotsByName(form);
}

void Ui::OrvelFindBarBase::retranslateUi(QWidget* form)
{
    Q_UNUSED(form);
    label->setText(zi18n("F&ind:"));
    m_next->setText(zi18n("&Next"));
    m_previous->setText(zi18n("&Previous"));
    m_options->setText(zi18n("Opt&ions"));
}

OrvelFindBar::OrvelFindBar(QWidget* parent)
    : OrvelViewBarWidget(true, parent)
{
    setupUi(centralWidget());

    m_next->setIcon(QIcon::fromTheme(QStringLiteral("go-down-search")));
    m_previous->setIcon(QIcon::fromTheme(QStringLiteral("go-up-search")));
    // There is no pattern yet; slotSearchChanged() enables both buttons with the first one.
    m_next->setEnabled(false);
    m_previous->setEnabled(false);

    m_menu = new QMenu(this);
    m_options->setMenu(m_menu);
    const auto addOption = [this](const QString& text) {
        QAction* action = m_menu->addAction(text);
        action->setCheckable(true);
        return action;
    };
    m_caseSensitive = addOption(zi18n("C&ase sensitive"));
    m_wholeWords = addOption(zi18n("&Whole words only"));
    m_fromCursor = addOption(zi18n("From c&ursor"));
    m_selectedText = addOption(zi18n("&Selected text"));
    m_regularExpression = addOption(zi18n("Regular e&xpression"));
    m_findLinksOnly = addOption(zi18n("Find &links only"));
    m_atEnd = false;
    m_find->setDuplicatesEnabled(false);
    centralWidget()->setFocusProxy(m_find);

    connect(m_selectedText, &QAction::toggled, this, &OrvelFindBar::slotSelectedTextToggled);
    connect(m_find, &QComboBox::editTextChanged, this, &OrvelFindBar::searchChanged);
    if (ZLineEdit* edit = m_find->zLineEdit()) {
        edit->setClearButtonShown(true);
        // The field may be empty by the time the slot runs, which is why the slot can fall back on
        // m_lastSearch.
        connect(edit, &ZLineEdit::clearButtonClicked, this, &OrvelFindBar::slotAddPatternToHistory);
    }
    connect(this, &OrvelViewBarWidget::hideMe, this, &OrvelFindBar::slotAddPatternToHistory);
    // Runs before the finder's search slot, so the buttons and the status are brought up to date
    // first and the result of the search is shown on top of that.
    connect(this, &OrvelFindBar::searchChanged, this, &OrvelFindBar::slotSearchChanged);
    connect(m_next, &QToolButton::clicked, this, &OrvelFindBar::findNextClicked);
    connect(m_previous, &QToolButton::clicked, this, &OrvelFindBar::findPreviousClicked);
    // QAction::changed also fires when an action is enabled or disabled, so that sends
    // searchChanged too. Selected text is left out: its toggle starts a search only by way of From
    // cursor, when that changes with it. Otherwise findTextNext() notices the new option at the
    // next search.
    for (QAction* action : {m_caseSensitive, m_wholeWords, m_fromCursor, m_regularExpression, m_findLinksOnly})
        connect(action, &QAction::changed, this, &OrvelFindBar::searchChanged);

    m_find->installEventFilter(this);
    if (QLineEdit* field = m_find->lineEdit())
        field->installEventFilter(this);
    m_find->setFocus();
}

OrvelFindBar::~OrvelFindBar() = default;

bool OrvelFindBar::eventFilter(QObject* watched, QEvent* event)
{
    // The field presses Next on Enter, then passes the key on to its combo box, which would hand
    // it to the field again: that second round is dropped. An Enter that reaches the combo box
    // first (it holds the focus for its field once the bar is shown) goes through to the field.
    const bool enter = (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
            || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    // The address of the event is kept only to be compared, not to be read. The release clears it,
    // so that a later event at the same address is not taken for the one the field has handled.
    if (enter && watched == m_find->lineEdit())
        m_enterInField = event->type() == QEvent::KeyPress ? event : nullptr;
    if (enter && watched == m_find && event->type() == QEvent::KeyPress && event == m_enterInField) {
        m_enterInField = nullptr;
        return true;
    }
    return OrvelViewBarWidget::eventFilter(watched, event);
}

QString OrvelFindBar::pattern() const
{
    return m_find->currentText();
}

long OrvelFindBar::options() const
{
    // Set in every result, so that the finder can tell a search from the bar and end it without
    // asking about a restart.
    long bits = FromFindBar;
    if (m_caseSensitive->isChecked())
        bits |= CaseSensitive;
    if (m_wholeWords->isChecked())
        bits |= WholeWordsOnly;
    if (m_fromCursor->isChecked())
        bits |= FromCursor;
    if (m_selectedText->isChecked())
        bits |= SelectedText;
    if (m_regularExpression->isChecked())
        bits |= RegularExpression;
    if (m_findLinksOnly->isChecked())
        bits |= FindLinksOnly;
    return bits;
}

// An option that is not on offer gets unchecked: without a selection the mask lacks SelectedText,
// so that bit is dropped even when it is passed. From cursor is set before Selected text, whose
// toggle unchecks it again, so when both are newly set Selected text wins.
void OrvelFindBar::setOptions(long options)
{
    const quint32 offered = quint32(options) & m_optionMask;
    m_caseSensitive->setChecked(offered & CaseSensitive);
    m_wholeWords->setChecked(offered & WholeWordsOnly);
    m_fromCursor->setChecked(offered & FromCursor);
    m_selectedText->setChecked(offered & SelectedText);
    m_regularExpression->setChecked(offered & RegularExpression);
    m_findLinksOnly->setChecked(offered & FindLinksOnly);
}

void OrvelFindBar::setHasSelection(bool hasSelection)
{
    if (hasSelection) {
        m_optionMask |= SelectedText;
        m_selectedText->setEnabled(true);
        return;
    }
    m_optionMask &= ~quint32(SelectedText);
    m_selectedText->setEnabled(false);
    m_selectedText->setChecked(false);
    // Unchecking Selected text does this through its toggle slot, but only if it was checked; this
    // line covers the other case.
    m_fromCursor->setEnabled(m_optionMask & FromCursor);
}

void OrvelFindBar::setHasCursor(bool hasCursor)
{
    if (hasCursor) {
        m_optionMask |= FromCursor;
        m_fromCursor->setEnabled(true);
        return;
    }
    m_optionMask &= ~quint32(FromCursor);
    m_fromCursor->setEnabled(false);
    m_fromCursor->setChecked(false);
}

QStringList OrvelFindBar::historyItems() const
{
    return m_find->historyItems();
}

void OrvelFindBar::setHistoryItems(const QStringList& items)
{
    if (items.isEmpty())
        m_find->clearHistory();
    else
        m_find->setHistoryItems(items);
}

// The first history entry goes into the field, and the signals of that change run the search
// before this returns. True means that there was a pattern to restore, not that it was found.
bool OrvelFindBar::restoreLastPattern()
{
    const QStringList history = m_find->historyItems();
    if (history.isEmpty())
        return false;
    m_find->lineEdit()->setText(history.first());
    return true;
}

void OrvelFindBar::clearStatus()
{
    m_statusLabel->clear();
}

void OrvelFindBar::slotSearchChanged()
{
    if (!pattern().isEmpty()) {
        // Remembers the last pattern that was not empty: when "foo" is typed and then cleared with
        // the button, "foo" can still go into the history.
        m_lastSearch = pattern();
        m_next->setEnabled(true);
        m_previous->setEnabled(true);
        return;
    }
    // Without a pattern nothing is found or missed, so the colour of the last result is removed.
    m_find->setPalette(QPalette());
    m_next->setEnabled(false);
    m_previous->setEnabled(false);
    clearStatus();
}

// Checking Selected text rules out From cursor. Unchecking it enables From cursor again only if
// the mask offers it, and does not bring its check mark back.
void OrvelFindBar::slotSelectedTextToggled(bool on)
{
    if (on) {
        m_fromCursor->setEnabled(false);
        m_fromCursor->setChecked(false);
    } else {
        m_fromCursor->setEnabled(m_optionMask & FromCursor);
    }
}

void OrvelFindBar::slotAddPatternToHistory()
{
    const QString text = pattern();
    if (!text.isEmpty() || !m_lastSearch.isEmpty()) {
        m_find->addToHistory(text.isEmpty() ? m_lastSearch : text);
        // Adding the history entry may have put it into the field; the user emptied it.
        if (text.isEmpty() && !m_find->lineEdit()->text().isEmpty()) {
            // Without the blocker, emptying the field would send editTextChanged from the combo
            // box and start another search.
            const QSignalBlocker blocker(m_find);
            m_find->lineEdit()->clear();
        }
    }
    // Forgotten so that closing the bar after a clear does not add the same pattern once more.
    m_lastSearch = QString();
}

// The finder calls this before setAtEnd(), whose message can then replace "Not found" when the
// matches have run out.
void OrvelFindBar::setFoundMatch(bool found)
{
    if (pattern().isEmpty()) {
        m_find->setPalette(QPalette());
        m_next->setEnabled(false);
        m_previous->setEnabled(false);
        clearStatus();
        return;
    }
    QPalette palette = m_find->palette();
    ZColorScheme::adjustBackground(palette, found ? ZColorScheme::PositiveBackground : ZColorScheme::NegativeBackground,
        QPalette::Base, ZColorScheme::View);
    if (found)
        clearStatus();
    else
        m_statusLabel->setText(zi18n("Not found"));
    m_find->setPalette(palette);
}

void OrvelFindBar::setAtEnd(bool atEnd)
{
    // An unchanged state leaves the label alone; otherwise a repeated false would wipe out the
    // "Not found" that setFoundMatch() has just written.
    if (atEnd == m_atEnd)
        return;
    if (atEnd)
        m_statusLabel->setText(zi18n("No more matches for this search direction."));
    else
        clearStatus();
    m_atEnd = atEnd;
}

bool OrvelFindBar::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Closes the bar even where Escape is bound to an action of the window.
        event->accept();
        // The history slot answers this signal first, then the finder's deactivate().
        emit hideMe();
        return true;
    }
    return OrvelViewBarWidget::event(event);
}

void OrvelFindBar::setVisible(bool visible)
{
    // The bar is shown first, because a hidden field cannot hold the focus yet. With the whole
    // pattern selected, new typing replaces it.
    OrvelViewBarWidget::setVisible(visible);
    if (visible) {
        m_find->setFocus(Qt::ActiveWindowFocusReason);
        m_find->lineEdit()->selectAll();
    }
}
