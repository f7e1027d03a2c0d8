/*
 * Gives the default text answers of a component, no selection and empty strings in either format,
 * and looks up the extension among an object's direct children, answering null for a null object.
 */
#include "platform/vessa/text_extension.h"

#include "platform/vessa/part.h"

namespace Vessa {

TextExtension::TextExtension(ReadOnlyPart* parent)
    : QObject(parent)
{
}

TextExtension::~TextExtension() = default;

bool TextExtension::hasSelection() const
{
    return false;
}

QString TextExtension::selectedText(Format) const
{
    return QString();
}

QString TextExtension::completeText(Format) const
{
    return QString();
}

TextExtension* TextExtension::childObject(QObject* object)
{
    return object ? object->findChild<TextExtension*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace Vessa
