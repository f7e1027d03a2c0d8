#ifndef ORVEL_CORE_NEIGHBOURS_ORVEL_VIEW_H
#define ORVEL_CORE_NEIGHBOURS_ORVEL_VIEW_H

// What the document model calls on the view. The view subsystem owns the class; until it
// lands this declaration is the whole of it and tests supply their own view.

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

    // Page margins a hosting frame element asks for; -1 when it asks for none.
    virtual int marginWidth() const { return -1; }
    virtual int marginHeight() const { return -1; }
    virtual void setMarginWidth(int width) { (void)width; }
    virtual void setMarginHeight(int height) { (void)height; }
    // The native id of the top-level window that shows the view; 0 when there is none.
    virtual long long topLevelWindowId() const { return 0; }
};

#endif
