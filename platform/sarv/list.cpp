#include "platform/sarv/list.h"

namespace Sarv {

const List& List::empty()
{
    static const List list;
    return list;
}

} // namespace Sarv
