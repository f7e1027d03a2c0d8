#ifndef ORVEL_STYLE_MEDIA_MATCHER_H
#define ORVEL_STYLE_MEDIA_MATCHER_H

#include <QList>
#include <QString>

class OrvelPart;

namespace DOM {
class MediaListImpl;
}

namespace orvel {

class MediaFeatureTest;
class RenderStyle;

// What the media features read of the device a component shows its document on: the printer
// when the top-level document paints to one, otherwise the screen and the component's view.
struct MediaDeviceInfo {
    bool printer = false;
    // Printer page, or the visible contents area of the component's own view.
    int width = 0;
    int height = 0;
    // Printer page, or the geometry of the screen showing the top-level view.
    int deviceWidth = 0;
    int deviceHeight = 0;
    // Colours of the printer or the screen; true-colour screens report 2147483647.
    int colours = 0;
    int depth = 0;
    bool greyColourMap = false;
    // The component's own document and its vertical logical resolution.
    bool hasDocument = false;
    int logicalDpi = 0;
    // The component's zoom factor in percent.
    int zoomFactor = 100;
};

// Reads the device of a component: the built-in provider asks the component for its view, its
// document and the top-level document's printer; tests install their own.
using MediaDeviceProvider = MediaDeviceInfo (*)(OrvelPart* component);
MediaDeviceProvider setMediaDeviceProvider(MediaDeviceProvider provider);
MediaDeviceInfo mediaDeviceInfo(OrvelPart* component);

// One evaluated test whose answer depends on the viewport size, kept so that the style can be
// recomputed when the view is resized.
struct MediaQueryResult {
    const MediaFeatureTest* test;
    bool result;
};
using MediaQueryResultList = QList<MediaQueryResult>;

// Decides whether a media list applies to a medium, a component and a style.
class MediaMatcher {
public:
    explicit MediaMatcher(bool fallbackResult);
    MediaMatcher(const QString& medium, bool fallbackResult);
    MediaMatcher(const char* medium, bool fallbackResult);
    MediaMatcher(const QString& medium, OrvelPart* component, RenderStyle* style);

    const QString& medium() const { return m_medium; }

    // Empty, "all" or the matcher's medium.
    bool matchesType(const QString& type) const;
    bool isMedium(const QString& type) const;
    // A viewport-dependent test evaluated on the way is handed to the collector with its answer.
    bool matches(const DOM::MediaListImpl* list, MediaQueryResultList* collector = nullptr) const;
    bool evaluate(const MediaFeatureTest* test) const;

private:
    QString m_medium;
    OrvelPart* m_component = nullptr;
    RenderStyle* m_style = nullptr;
    bool m_fallbackResult = false;
};

// Frees the feature table; the registry calls it at shut-down.
void releaseMediaFeatureTable();

} // namespace orvel

#endif
