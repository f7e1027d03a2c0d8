#ifndef ORVEL_PLATFORM_VESSA_TEXT_EXTENSION_H
#define ORVEL_PLATFORM_VESSA_TEXT_EXTENSION_H

#include <QObject>
#include <QString>

namespace Vessa {

class ReadOnlyPart;

// The text of a component for a host: the selection and the whole document, as plain text or
// HTML. The base has neither.
class TextExtension : public QObject {
    Q_OBJECT
public:
    enum Format { PlainText = 0, HTML = 1 };

    explicit TextExtension(ReadOnlyPart* parent = nullptr);
    ~TextExtension() override;

    virtual bool hasSelection() const;
    virtual QString selectedText(Format format) const;
    virtual QString completeText(Format format) const;

    static TextExtension* childObject(QObject* object);

Q_SIGNALS:
    void selectionChanged();
};

} // namespace Vessa

#endif
