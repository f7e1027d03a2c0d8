#ifndef ORVEL_CORE_STYLE_SHEET_SOURCE_H
#define ORVEL_CORE_STYLE_SHEET_SOURCE_H

namespace DOM {

class StyleSheetImpl;

// What the document's sheet collection reads of an element that brings a sheet of its own:
// link and style elements, and the body element with the sheet of its link colours.
class StyleSheetSource {
public:
    virtual ~StyleSheetSource() = default;

    // The sheet, or null while it loads.
    virtual StyleSheetImpl* sheet() const = 0;
    // The sheet is still loading: its request is pending or it still imports.
    virtual bool isLoading() const { return false; }

    // Link elements: rel names "stylesheet" and a request was made.
    virtual bool isStyleSheetLink() const { return false; }
    // Link elements: rel names "alternate".
    virtual bool isAlternate() const { return false; }
    // Link elements: the element carries the "disabled" attribute.
    virtual bool isDisabled() const { return false; }
};

} // namespace DOM

#endif
