#ifndef ORVEL_VIEW_ORVEL_VIEW_BAR_H
#define ORVEL_VIEW_ORVEL_VIEW_BAR_H

// The bars above and below a top-level part's view (the find bar, the store-password bar).
// FIXME: the bar widgets and their switching land with the view bars; the container holds
// them already.

#include <QPointer>
#include <QWidget>

class OrvelView;
class QVBoxLayout;

class OrvelViewBar : public QWidget {
    Q_OBJECT
public:
    enum Position { Top = 0, Bottom = 1 };

    OrvelViewBar(Position position, OrvelView* view, QWidget* parent = nullptr);
    ~OrvelViewBar() override;

    Position position() const { return m_position; }
    // Adds a bar widget (once); showBarWidget shows it in the bar.
    void addBarWidget(QWidget* widget);
    void showBarWidget(QWidget* widget);
    // Hides the bar and gives the focus back to the view.
    void hideCurrentBarWidget();
    QWidget* currentBarWidget() const { return m_current; }

private:
    Position m_position;
    QPointer<OrvelView> m_view;
    QPointer<QWidget> m_current;
    QVBoxLayout* m_layout;
};

#endif
