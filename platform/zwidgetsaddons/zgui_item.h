#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZGUI_ITEM_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZGUI_ITEM_H

#include <QIcon>
#include <QString>

class QPushButton;

// What a button shows: its text (with an "&" before the accelerator), icon name, tool tip and
// "what's this" help. A plain value.
class ZGuiItem {
public:
    ZGuiItem() = default;
    explicit ZGuiItem(const QString& text, const QString& iconName = QString(), const QString& toolTip = QString(),
        const QString& whatsThis = QString());

    QString text() const { return m_text; }
    // The text without accelerator markers ("&&" stays one "&").
    QString plainText() const;
    QString iconName() const { return m_iconName; }
    QIcon icon() const;
    bool hasIcon() const { return !m_iconName.isEmpty(); }
    QString toolTip() const { return m_toolTip; }
    QString whatsThis() const { return m_whatsThis; }

    void setText(const QString& text) { m_text = text; }
    void setIconName(const QString& iconName) { m_iconName = iconName; }
    void setToolTip(const QString& toolTip) { m_toolTip = toolTip; }
    void setWhatsThis(const QString& whatsThis) { m_whatsThis = whatsThis; }

    // Gives the button the item's text, icon, tool tip and help.
    static void assign(QPushButton* button, const ZGuiItem& item);

private:
    QString m_text;
    QString m_iconName;
    QString m_toolTip;
    QString m_whatsThis;
};

#endif
