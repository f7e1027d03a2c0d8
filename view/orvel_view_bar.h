#ifndef ORVEL_VIEW_ORVEL_VIEW_BAR_H
#define ORVEL_VIEW_ORVEL_VIEW_BAR_H

// The thin bars above and below a top-level part's view that hold its inline tool bars: the
// store-password bar goes on top, the find bar below. A bar hides itself when its tool bar asks
// to be closed and gives the keyboard focus back to the view; a fixed widget keeps it visible.

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QKeyEvent;
class QResizeEvent;

class OrvelViewBar : public QWidget {
    Q_OBJECT
public:
    enum Position { Top = 0, Bottom = 1 };

    OrvelViewBar(Position position, QWidget* view, QWidget* parent = nullptr);
    ~OrvelViewBar() override;

    // Takes the bar widget, hidden, when the bar holds nothing yet; otherwise does nothing. The
    // widget's hideMe() then hides the bar.
    void addBarWidget(QWidget* widget);
    bool holdsBarWidget() const;
    void showBarWidget(QWidget* widget);
    void setFixedBarWidget(QWidget* widget);
    void removeFixedBarWidget(QWidget* widget);
    bool isFixedBarWidget(QWidget* widget) const;

public Q_SLOTS:
    void hideCurrentBarWidget();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_fixedBarWidget;
    QBoxLayout* m_layout;
};

// The frame of one tool bar in a view bar: an optional close button and the content area the
// tool bar fills, which is the frame's focus proxy.
class OrvelViewBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit OrvelViewBarWidget(bool addCloseButton, QWidget* parent = nullptr);
    ~OrvelViewBarWidget() override;

    QWidget* centralWidget() const { return m_centralWidget; }

Q_SIGNALS:
    void hideMe();

protected:
    // Follows the bar's width and stays as low as the contents allow.
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_centralWidget;
};

#endif
