#pragma once

// View doubles that show contents where they are, with no transforms. OwningView also owns its
// part and never scrolls; tests derive their views from these to add what they record or answer.

#include "part/orvel_part.h"
#include "view/orvel_view.h"

#include <utility>

// Maps contents to the viewport one to one and undoes no transforms; the part and the scroll
// position are left to the test.
class UntransformedView : public OrvelView {
public:
    void revertTransforms(int&, int&) const override { }
    void contentsToViewport(int x, int y, int& vx, int& vy) const override
    {
        vx = x;
        vy = y;
    }
};

template <class Part> class OwningView : public UntransformedView {
public:
    template <class... Args>
    explicit OwningView(Args&&... args)
        : m_part(std::forward<Args>(args)...)
    {
    }
    OrvelPart* part() const override { return const_cast<Part*>(&m_part); }
    int contentsX() const override { return 0; }
    int contentsY() const override { return 0; }

protected:
    Part m_part;
};
