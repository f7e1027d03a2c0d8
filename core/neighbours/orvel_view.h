#ifndef ORVEL_CORE_NEIGHBOURS_ORVEL_VIEW_H
#define ORVEL_CORE_NEIGHBOURS_ORVEL_VIEW_H

// What the document model calls on the view. The view subsystem owns the class; until it
// lands this declaration is the whole of it and tests supply their own view.

#include <QString>

class OrvelPart;

class OrvelView {
public:
    virtual ~OrvelView() = default;
    virtual OrvelPart* part() const = 0;
    virtual int contentsX() const = 0;
    virtual int contentsY() const = 0;
    // Undoes the zoom transform: a point in widget coordinates to document coordinates.
    virtual void revertTransforms(int& x, int& y) const = 0;
    virtual void contentsToViewport(int x, int y, int& viewportX, int& viewportY) const = 0;
    // The medium the view shows its document on ("screen", "print", ...): style sheets and media
    // rules are chosen by it.
    virtual QString mediaType() const { return QStringLiteral("screen"); }
    // The vertical logical resolution of the view's paint device, in dots per inch.
    virtual int logicalDpiY() const { return 96; }
};

#endif
