#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZSQUEEZED_TEXT_LABEL_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZSQUEEZED_TEXT_LABEL_H

#include <QLabel>

// A one-line label that elides its text to the room it gets and then shows the whole text as
// its tool tip. It asks for little width, so it never widens its bar.
class ZSqueezedTextLabel : public QLabel {
    Q_OBJECT
public:
    explicit ZSqueezedTextLabel(QWidget* parent = nullptr);
    ZSqueezedTextLabel(const QString& text, QWidget* parent = nullptr);
    ~ZSqueezedTextLabel() override;

    QString fullText() const { return m_fullText; }
    bool isSqueezed() const;
    Qt::TextElideMode textElideMode() const { return m_elideMode; }
    void setTextElideMode(Qt::TextElideMode mode);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

public Q_SLOTS:
    void setText(const QString& text);
    void clear();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void squeeze();

    QString m_fullText;
    Qt::TextElideMode m_elideMode = Qt::ElideMiddle;
};

#endif
