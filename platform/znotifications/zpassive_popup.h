#ifndef ORVEL_PLATFORM_ZNOTIFICATIONS_ZPASSIVE_POPUP_H
#define ORVEL_PLATFORM_ZNOTIFICATIONS_ZPASSIVE_POPUP_H

#include <QFrame>
#include <QPixmap>

class QTimer;

// A small notice that shows beside a widget (or in the screen's corner) and goes away by itself
// after a time-out or when clicked. It never takes the focus.
class ZPassivePopup : public QFrame {
    Q_OBJECT
public:
    enum { DefaultTimeout = 6000 };

    explicit ZPassivePopup(QWidget* parent = nullptr);
    ~ZPassivePopup() override;

    void setView(const QString& caption, const QString& text, const QPixmap& icon = QPixmap());
    QString caption() const { return m_caption; }
    QString text() const { return m_text; }
    // Milliseconds; 0 or less keeps the pop-up until it is clicked.
    void setTimeout(int milliseconds);
    int timeout() const { return m_timeout; }
    // With auto-delete the pop-up deletes itself once hidden (on by default for message()).
    void setAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    // Shows the pop-up next to the widget it was made for.
    void show();

    // A new pop-up beside `parent` (the screen's corner without one), shown at once and deleted
    // when it goes away; a timeout of -1 is the default time-out.
    static ZPassivePopup* message(
        const QString& caption, const QString& text, const QPixmap& icon, QWidget* parent, int timeout = -1);
    static ZPassivePopup* message(const QString& text, QWidget* parent);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void moveNearAnchor();

    QWidget* m_anchor;
    QString m_caption;
    QString m_text;
    int m_timeout = DefaultTimeout;
    bool m_autoDelete = false;
    QTimer* m_hideTimer;
};

#endif
