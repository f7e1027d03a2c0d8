#include "platform/zwidgetsaddons/zgui_item.h"

#include <QPushButton>

ZGuiItem::ZGuiItem(const QString& text, const QString& iconName, const QString& toolTip, const QString& whatsThis)
    : m_text(text)
    , m_iconName(iconName)
    , m_toolTip(toolTip)
    , m_whatsThis(whatsThis)
{
}

QString ZGuiItem::plainText() const
{
    QString out;
    out.reserve(m_text.size());
    for (int i = 0; i < m_text.size(); ++i) {
        if (m_text.at(i) == QLatin1Char('&')) {
            if (i + 1 < m_text.size() && m_text.at(i + 1) == QLatin1Char('&'))
                out += QLatin1Char('&');
            else if (i + 1 < m_text.size())
                continue;
            else
                out += QLatin1Char('&');
            ++i;
            continue;
        }
        out += m_text.at(i);
    }
    return out;
}

QIcon ZGuiItem::icon() const
{
    return m_iconName.isEmpty() ? QIcon() : QIcon::fromTheme(m_iconName);
}

void ZGuiItem::assign(QPushButton* button, const ZGuiItem& item)
{
    if (!button)
        return;
    button->setText(item.text());
    button->setIcon(item.icon());
    button->setToolTip(item.toolTip());
    button->setWhatsThis(item.whatsThis());
}
