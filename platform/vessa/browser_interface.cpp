/*
 * Turns a call by name into a Qt meta-object call on the host's subclass, taking the argument type
 * from the variant.
 */
#include "platform/vessa/browser_interface.h"

#include <QMetaObject>

namespace Vessa {

BrowserInterface::BrowserInterface(QObject* parent)
    : QObject(parent)
{
}

BrowserInterface::~BrowserInterface() = default;

void BrowserInterface::callMethod(const char* name, const QVariant& argument)
{
    if (!name || !*name)
        return;
    // The stored type is matched exactly, without conversion: 5 held as an int reaches a method
    // taking int, while 5 held as a double ends in the default case and calls nothing.
    switch (argument.userType()) {
    case QMetaType::UnknownType:
        QMetaObject::invokeMethod(this, name);
        break;
    case QMetaType::Int:
        QMetaObject::invokeMethod(this, name, Q_ARG(int, argument.toInt()));
        break;
    case QMetaType::UInt:
        QMetaObject::invokeMethod(this, name, Q_ARG(uint, argument.toUInt()));
        break;
    case QMetaType::Bool:
        QMetaObject::invokeMethod(this, name, Q_ARG(bool, argument.toBool()));
        break;
    case QMetaType::QString:
        QMetaObject::invokeMethod(this, name, Q_ARG(QString, argument.toString()));
        break;
    default:
        break;
    }
}

} // namespace Vessa
