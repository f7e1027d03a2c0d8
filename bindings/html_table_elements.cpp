/*
 * Runs the table operations that scripts reach by token. Each entry point finds the kind of
 * element by casting its implementation class, then matches the token within that kind, and
 * returns false when nothing fits. Row and cell operations share one index conversion; if that
 * throws, the DOM is left alone and the exception stays in exec, while errors of the DOM operation
 * itself go out through exceptionCode. Elements handed back to scripts are wrapped by getDOMNode.
 * Writes and method calls hold a reference to the element while they work on it.
 */
#include "bindings/html_table_elements.h"

#include "bindings/dom_node.h"
#include "bindings/html_element.h"
#include "core/ref_ptr.h"
#include "html/html_table_element_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

namespace Sarv {

namespace {

// The tokens of the table kinds that have code of their own.
enum Token {
    TableTHead = 250,
    TableDeleteCaption = 252,
    TableCreateCaption = 253,
    TableCaption = 254,
    TableCreateTFoot = 256,
    TableTFoot = 258,
    TableDeleteRow = 259,
    TableCreateTHead = 266,
    TableDeleteTHead = 267,
    TableDeleteTFoot = 268,
    TableInsertRow = 269,
    SectionDeleteRow = 278,
    SectionInsertRow = 283,
    RowSectionRowIndex = 284,
    RowRowIndex = 285,
    RowDeleteCell = 292,
    RowInsertCell = 293,
    CellCellIndex = 299,
};

// The index argument of the row and cell operations: the integer conversion of the first argument, 0 when
// it is missing. Far out of range it saturates rather than wraps, so that a huge index stays out of range
// instead of turning into -1, the end.
long indexArgument(ExecState* exec, const List& args)
{
    // The conversion can run script and throw, so callers must test hadException before they use
    // the index.
    const double index = args.size() > 0 ? args[0].toInteger(exec) : 0;
    // The bounds are tested while the value is still a double, because casting a double that does
    // not fit a long is undefined. An index of 4294967295, which is -1 when cut to 32 bits, comes
    // out as 2147483647.
    if (index >= 2147483647.0)
        return 2147483647;
    if (index <= -2147483648.0)
        return -2147483647L - 1;
    return long(index);
}

// A value written to caption, tHead or tFoot: the element when it is of a kind the property takes, else
// null, which the table's setters refuse without a word.
DOM::NodeImpl* captionOf(const JSValue& value)
{
    // A null from toNode passes through the cast as null, so one test covers both a missing node
    // and a node of another class.
    return dynamic_cast<DOM::HTMLTableCaptionElementImpl*>(toNode(value));
}

// Serves both tHead and tFoot and tests the class alone; it does not look at which kind of section
// the node is.
DOM::NodeImpl* sectionOf(const JSValue& value)
{
    return dynamic_cast<DOM::HTMLTableSectionElementImpl*>(toNode(value));
}

// Relies on the caller to hold a reference to table. The delete cases leave result as the caller
// set it, and exceptionCode is passed on just for the two row operations.
bool callTableMethod(
    ExecState* exec, DOM::HTMLTableElementImpl* table, int token, const List& args, JSValue& result, int& exceptionCode)
{
    switch (token) {
    case TableCreateCaption:
        result = getDOMNode(exec, table->createCaption());
        return true;
    case TableCreateTHead:
        result = getDOMNode(exec, table->createTHead());
        return true;
    case TableCreateTFoot:
        result = getDOMNode(exec, table->createTFoot());
        return true;
    case TableDeleteCaption:
        table->deleteCaption();
        return true;
    case TableDeleteTHead:
        table->deleteTHead();
        return true;
    case TableDeleteTFoot:
        table->deleteTFoot();
        return true;
    case TableInsertRow: {
        const long index = indexArgument(exec, args);
        // After a failed conversion no row is inserted, yet the answer is true: the token was the
        // table's, and exec carries the exception.
        if (!exec->hadException())
            result = getDOMNode(exec, table->insertRow(index, exceptionCode));
        return true;
    }
    case TableDeleteRow: {
        const long index = indexArgument(exec, args);
        if (!exec->hadException())
            table->deleteRow(index, exceptionCode);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// A table, row or cell whose token does not match leaves the chain and reaches the false at the
// end, with result untouched. Sections have no branch here, so they end there too.
bool getTablePartProperty(ExecState* exec, const HTMLElement& wrapper, int token, JSValue& result)
{
    DOM::ElementImpl* element = wrapper.element();
    if (auto* table = dynamic_cast<DOM::HTMLTableElementImpl*>(element)) {
        switch (token) {
        case TableCaption:
            result = getDOMNode(exec, table->caption());
            return true;
        case TableTHead:
            result = getDOMNode(exec, table->tHead());
            return true;
        case TableTFoot:
            result = getDOMNode(exec, table->tFoot());
            return true;
        }
    } else if (auto* row = dynamic_cast<DOM::HTMLTableRowElementImpl*>(element)) {
        switch (token) {
        case RowRowIndex:
            result = jsNumber(double(row->rowIndex()));
            return true;
        case RowSectionRowIndex:
            result = jsNumber(double(row->sectionRowIndex()));
            return true;
        }
    } else if (auto* cell = dynamic_cast<DOM::HTMLTableCellElementImpl*>(element)) {
        if (token == CellCellIndex) {
            result = jsNumber(double(cell->cellIndex()));
            return true;
        }
    }
    return false;
}

// Takes no exec because the value is never converted, just tested for its class. Writing a caption
// element to tHead, for instance, makes sectionOf return null, and that null is what setTHead
// gets.
bool putTablePartProperty(ExecState*, HTMLElement& wrapper, int token, const JSValue& value)
{
    auto* table = dynamic_cast<DOM::HTMLTableElementImpl*>(wrapper.element());
    if (!table)
        return false;
    // Keeps the table alive through the setter, whatever references the change to its children
    // lets go.
    const VirelBase::RefPtr<DOM::HTMLTableElementImpl> hold(table);
    switch (token) {
    case TableCaption:
        table->setCaption(captionOf(value));
        return true;
    case TableTHead:
        table->setTHead(sectionOf(value));
        return true;
    case TableTFoot:
        table->setTFoot(sectionOf(value));
        return true;
    default:
        return false;
    }
}

bool callTablePartMethod(
    ExecState* exec, HTMLElement& wrapper, int token, const List& args, JSValue& result, int& exceptionCode)
{
    DOM::ElementImpl* element = wrapper.element();
    if (auto* table = dynamic_cast<DOM::HTMLTableElementImpl*>(element)) {
        // Taken before the arguments are converted, since an index object's valueOf is script and
        // may drop the last other reference to the table.
        const VirelBase::RefPtr<DOM::HTMLTableElementImpl> hold(table);
        return callTableMethod(exec, table, token, args, result, exceptionCode);
    }
    if (auto* section = dynamic_cast<DOM::HTMLTableSectionElementImpl*>(element)) {
        const VirelBase::RefPtr<DOM::HTMLTableSectionElementImpl> hold(section);
        // The token is tested before the index is converted, so a call that is not the section's
        // has no side effect from its arguments.
        if (token != SectionInsertRow && token != SectionDeleteRow)
            return false;
        const long index = indexArgument(exec, args);
        if (exec->hadException())
            return true;
        // Two tokens can get this far, so what is not an insert is a delete. Only an insert writes
        // result.
        if (token == SectionInsertRow)
            result = getDOMNode(exec, section->insertRow(index, exceptionCode));
        else
            section->deleteRow(index, exceptionCode);
        return true;
    }
    if (auto* row = dynamic_cast<DOM::HTMLTableRowElementImpl*>(element)) {
        const VirelBase::RefPtr<DOM::HTMLTableRowElementImpl> hold(row);
        // Same order as for sections: token, then conversion, then the exception test, then the
        // change to the row.
        if (token != RowInsertCell && token != RowDeleteCell)
            return false;
        const long index = indexArgument(exec, args);
        if (exec->hadException())
            return true;
        if (token == RowInsertCell)
            result = getDOMNode(exec, row->insertCell(index, exceptionCode));
        else
            row->deleteCell(index, exceptionCode);
        return true;
    }
    return false;
}

} // namespace Sarv
