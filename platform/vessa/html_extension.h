#ifndef ORVEL_PLATFORM_VESSA_HTML_EXTENSION_H
#define ORVEL_PLATFORM_VESSA_HTML_EXTENSION_H

#include "platform/vessa/html_settings_interface.h"

#include <QFlags>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace Vessa {

class ReadOnlyPart;

// An HTML component's face for a host: its base URL and selection. Further faces (selector
// queries, settings) are reached through qobject_cast on the extension.
class HtmlExtension : public QObject {
    Q_OBJECT
public:
    explicit HtmlExtension(ReadOnlyPart* parent = nullptr);
    ~HtmlExtension() override;

    virtual QUrl baseUrl() const = 0;
    virtual bool hasSelection() const;

    static HtmlExtension* childObject(QObject* object);
};

// CSS-selector queries over a component's document.
class SelectorInterface {
public:
    enum QueryMethod { None = 0x00, EntireContent = 0x01, SelectedContent = 0x02 };
    Q_DECLARE_FLAGS(QueryMethods, QueryMethod)

    // One element found: its tag name and attributes. A default record is null.
    class Element {
    public:
        bool isNull() const { return m_tagName.isEmpty(); }
        QString tagName() const { return m_tagName; }
        void setTagName(const QString& tagName) { m_tagName = tagName; }
        QStringList attributeNames() const { return m_attributes.keys(); }
        QString attribute(const QString& name, const QString& defaultValue = QString()) const
        {
            return m_attributes.value(name, defaultValue);
        }
        void setAttribute(const QString& name, const QString& value) { m_attributes.insert(name, value); }
        bool hasAttribute(const QString& name) const { return m_attributes.contains(name); }

    private:
        QString m_tagName;
        QMap<QString, QString> m_attributes;
    };

    virtual ~SelectorInterface() = default;
    virtual QueryMethods supportedQueryMethods() const;
    virtual Element querySelector(const QString& query, QueryMethod method) const = 0;
    virtual QList<Element> querySelectorAll(const QString& query, QueryMethod method) const = 0;
};

} // namespace Vessa

Q_DECLARE_OPERATORS_FOR_FLAGS(Vessa::SelectorInterface::QueryMethods)
// The interface ids are the qualified class names, so that an interface cast by either name
// finds them (moc itself compares only the unqualified class name).
Q_DECLARE_INTERFACE(Vessa::SelectorInterface, "Vessa::SelectorInterface")
Q_DECLARE_INTERFACE(Vessa::HtmlSettingsInterface, "Vessa::HtmlSettingsInterface")
Q_DECLARE_METATYPE(Vessa::SelectorInterface::Element)

#endif
