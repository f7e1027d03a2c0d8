#ifndef ORVEL_PART_ORVEL_IMAGE_H
#define ORVEL_PART_ORVEL_IMAGE_H

#include "core/orvel_export.h"
#include "loader/cached_object.h"
#include "platform/vessa/browser_extension.h"
#include "platform/vessa/part.h"

#include <QPointer>
#include <QVariantList>

class OrvelImageBrowserExtension;
class OrvelPart;

namespace Vessa {
class StatusBarExtension;
}

namespace orvel {
class CachedImage;
}

// A read-only component that shows one image file: it writes a small page holding the image
// into an embedded engine part and reports the image's type and size in the window caption
// once the image has loaded.
class ORVEL_EXPORT OrvelImage : public Vessa::ReadOnlyPart, public orvel::CachedObjectClient {
    Q_OBJECT
public:
    OrvelImage(QWidget* parentWidget, QObject* parent, const QVariantList& arguments = QVariantList());
    ~OrvelImage() override;

    bool openUrl(const QUrl& url) override;
    bool closeUrl() override;
    // Stops being a client of the image shown.
    void disposeImage();

    OrvelPart* embeddedPart() const { return m_part; }
    OrvelImageBrowserExtension* browserExtension() const { return m_extension; }
    orvel::CachedImage* image() const { return m_image; }

    void notifyFinished(orvel::CachedObject* object) override;

public Q_SLOTS:
    void restoreScrollPosition();
    void slotPopupMenu(const QPoint& global, const QUrl& url, mode_t mode, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments, Vessa::BrowserExtension::PopupFlags flags,
        const Vessa::BrowserExtension::ActionGroupMap& actionGroups);

protected:
    bool openFile() override;
    void guiActivateEvent(Vessa::GUIActivateEvent* event) override;

private:
    QPointer<OrvelPart> m_part;
    OrvelImageBrowserExtension* m_extension;
    Vessa::StatusBarExtension* m_statusBarExtension;
    QString m_mimeType;
    orvel::CachedImage* m_image = nullptr;
    int m_xOffset = 0;
    int m_yOffset = 0;
};

// The image component's browser extension: what the host asks of it goes to the embedded part.
class OrvelImageBrowserExtension : public Vessa::BrowserExtension {
    Q_OBJECT
public:
    explicit OrvelImageBrowserExtension(OrvelImage* image);
    ~OrvelImageBrowserExtension() override;

    int xOffset() override;
    int yOffset() override;

public Q_SLOTS:
    void print();
    void reparseConfiguration();
    void disableScrolling();

private:
    OrvelImage* m_image;
};

#endif
