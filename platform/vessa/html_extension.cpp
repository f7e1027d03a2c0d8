/*
 * Supplies the defaults of a component that reports no selection and supports no selector queries.
 * childObject() looks among an object's direct children only and gives null for a null object.
 */
#include "platform/vessa/html_extension.h"

#include "platform/vessa/part.h"

namespace Vessa {

HtmlExtension::HtmlExtension(ReadOnlyPart* parent)
    : QObject(parent)
{
}

HtmlExtension::~HtmlExtension() = default;

bool HtmlExtension::hasSelection() const
{
    return false;
}

HtmlExtension* HtmlExtension::childObject(QObject* object)
{
    return object ? object->findChild<HtmlExtension*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

SelectorInterface::QueryMethods SelectorInterface::supportedQueryMethods() const
{
    return None;
}

} // namespace Vessa
