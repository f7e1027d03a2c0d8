#pragma once

// What render-object doubles share: they ignore closing and the mouse, sit at the origin without
// a size, and have no border extras and no caret offsets. A double derives from it over the render
// class it stands in for and overrides only what its tests look at.

#include "core/neighbours/render_object.h"

template <class Base = orvel::RenderObject> class InertRenderer : public Base {
public:
    using Base::Base;
    void close() override { }
    void setMouseInside(bool) override { }
    int xPos() const override { return 0; }
    int yPos() const override { return 0; }
    int width() const override { return 0; }
    int height() const override { return 0; }
    int borderTopExtra() const override { return 0; }
    int borderBottomExtra() const override { return 0; }
    long caretMinOffset() const override { return 0; }
    long caretMaxOffset() const override { return 0; }
    unsigned long caretMaxRenderedOffset() const override { return 0; }
};
