#ifndef ORVEL_RENDERING_RENDER_SELECT_H
#define ORVEL_RENDERING_RENDER_SELECT_H

#include "platform/zcompletion/zcombo_box.h"
#include "rendering/render_form.h"
#include "view/orvel_widget.h"

#include <QListWidget>
#include <QVector>

namespace DOM {
class HTMLGenericFormElementImpl;
class HTMLSelectElementImpl;
} // namespace DOM

namespace orvel {

// The drop-down of a single-row select.
class ComboBoxWidget : public ZComboBox, public OrvelWidget {
    Q_OBJECT
public:
    explicit ComboBoxWidget(QWidget* parent);
    ~ComboBoxWidget() override;

    void showPopup() override;
    void hidePopup() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The list of a multi-row or multiple-selection select.
class ListBoxWidget : public QListWidget, public OrvelWidget {
    Q_OBJECT
public:
    explicit ListBoxWidget(QWidget* parent);
    ~ListBoxWidget() override;

protected:
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
};

// One widget row of a select: an option, or the label of an option group.
struct SelectRow {
    QString text;
    bool isOption = false;
    bool selectable = true;
    bool enabled = true;
};

// The rows for the element's items, in order: group labels and option texts with their white
// space collapsed, options inside a group indented, disabled options and groups unavailable.
QVector<SelectRow> selectRows(const QVector<DOM::HTMLGenericFormElementImpl*>& items);
// Every run of spaces, tabs, carriage returns and line feeds becomes one space.
QString collapseSelectWhiteSpace(const QString& text);

// A select element, drawn as a combo box or a list box as its size and multiple attributes ask,
// with the widget's rows and selection kept in step with the element's options both ways.
class RenderSelect : public RenderFormElement {
    Q_OBJECT
public:
    explicit RenderSelect(DOM::HTMLSelectElementImpl* element);
    ~RenderSelect() override;

    void setStyle(RenderStyle* style) override;
    void layout() override;
    void refreshFromElement() override;
    bool acceptsCssBorders() const override { return true; }
    void computeMinMaxWidths() override;
    int baselinePosition(bool firstLine) const override;

    // The element's options changed: the rows are rebuilt at the next sync.
    void setOptionsChanged(bool changed) { m_optionsChanged = changed; }
    // The element's selection changed: the widget follows at the next sync.
    void setSelectionChanged(bool changed) { m_selectionChanged = changed; }
    bool usesListBox() const { return m_useListBox; }

    ComboBoxWidget* comboBox() const;
    ListBoxWidget* listBox() const;
    DOM::HTMLSelectElementImpl* selectElement() const;

private Q_SLOTS:
    void slotSelected(int index);
    void slotSelectionChanged();

private:
    void createListBox();
    void createComboBox();
    void rebuildRows();
    void updateWidgetSelection();
    void dispatchChangeHoldingReference();

    int m_size = 0;
    bool m_multiple = false;
    bool m_useListBox = false;
    bool m_selectionChanged = true;
    bool m_ignoreSelectEvents = false;
    bool m_optionsChanged = true;
};

} // namespace orvel

#endif
