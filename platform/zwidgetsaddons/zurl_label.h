#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZURL_LABEL_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZURL_LABEL_H

#include <QLabel>

// A label that acts like a link: it reports left, middle and right clicks (status-bar icons use
// it as a small button) and, with its cursor on, shows the hand cursor.
class ZUrlLabel : public QLabel {
    Q_OBJECT
public:
    explicit ZUrlLabel(QWidget* parent = nullptr);
    ZUrlLabel(const QString& url, const QString& text = QString(), QWidget* parent = nullptr);
    ~ZUrlLabel() override;

    QString url() const { return m_url; }
    void setUrl(const QString& url);
    void setUseCursor(bool on);
    bool useCursor() const { return m_useCursor; }

Q_SIGNALS:
    void leftClickedUrl();
    void leftClickedUrl(const QString& url);
    void middleClickedUrl();
    void rightClickedUrl();
    void rightClickedUrl(const QString& url);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_url;
    bool m_useCursor = true;
};

#endif
