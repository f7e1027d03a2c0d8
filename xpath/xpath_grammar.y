/* The XPath 1.0 expression grammar. Bison builds the LALR(1) tables from this file at build time.
 *
 * The lexer has already told operators from names and axes from node tests, so the grammar needs no
 * look-ahead tricks. The actions build the expression tree, check namespace prefixes of name tests
 * and bind function calls to the function library; an unknown prefix or function stops the parse.
 * The rules are numbered as the trace prints them: keep their order.
 *
 * A failed parse frees every value left on the stack exactly once (the %destructor clauses) and
 * answers no tree.
 */

%require "3.0"
%expect 0
%define api.pure full
%define api.prefix {xpathyy}
%define parse.trace
%parse-param {orvel::XPath::ParseContext* context}
%lex-param {orvel::XPath::ParseContext* context}

%code requires {
#include "xpath/xpath_parser.h"
#include "xpath/xpath_step.h"
#include "xpath/xpath_tree.h"
}

%code {
#include "dom-api/dom_exception.h"
#include "settings/orvel_logging.h"
#include "xpath/xpath_functions.h"

#include <cstdio>

using namespace orvel::XPath;

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

namespace {

int xpathyylex(XPATHYYSTYPE* value, ParseContext* context);

void xpathyyerror(ParseContext* context, const char* message)
{
    reportSyntaxError(context, message);
}

void discardPredicates(PredicateList* list)
{
    if (list)
        qDeleteAll(*list);
    delete list;
}

void discardArguments(ArgumentList* list)
{
    if (list)
        qDeleteAll(*list);
    delete list;
}

// On success the whole tree is the start symbol's value and belongs to the caller.
void discardExpression(ParseContext* context, Expression* expression)
{
    if (expression != context->parsedExpression || context->errorCode)
        delete expression;
}

Step* descendantOrSelfStep()
{
    return new Step(DescendantOrSelfAxis, DOM::DOMString("node()"));
}

bool prefixIsKnown(const DOM::DOMString& nameTest)
{
    const QString text = nameTest.string();
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return true;
    const QString prefix = text.left(colon);
    orvel::XPathNSResolverImpl* resolver = evaluationState().resolver;
    if (resolver && !resolver->lookupNamespaceURI(DOM::DOMString(prefix)).isNull())
        return true;
    qCWarning(orvelLoggingCategory()).noquote() << "Found unknown namespace prefix" << prefix;
    return false;
}

} // namespace
}

%union {
    int number;
    DOM::DOMString* text;
    orvel::XPath::Expression* expr;
    orvel::XPath::Step* step;
    orvel::XPath::LocationPath* path;
    orvel::XPath::PredicateList* predicates;
    orvel::XPath::ArgumentList* arguments;
}

%token <number> EQOP 258
%token <number> RELOP 259
%token <number> MULOP 260
%token MINUS 261
%token PLUS 262
%token AND 263
%token OR 264
%token <number> AXISNAME 265
%token <text> NODETYPE 266
%token <text> PI 267
%token <text> FUNCTIONNAME 268
%token <text> LITERAL 269
%token <text> VARIABLEREFERENCE 270
%token <text> NUMBER 271
%token DOTDOT 272
%token SLASHSLASH 273
%token <text> NAMETEST 274
%token ERROR 275
%token '/' '@' '(' ')' '[' ']' '.' ',' '|'

%type <expr> Expr
%type <path> LocationPath AbsoluteLocationPath RelativeLocationPath
%type <step> Step
%type <number> AxisSpecifier
%type <text> NodeTest
%type <predicates> PredicateList
%type <expr> Predicate
%type <step> DescendantOrSelf AbbreviatedStep
%type <expr> PrimaryExpr FunctionCall
%type <arguments> ArgumentList
%type <expr> Argument UnionExpr PathExpr FilterExpr OrExpr AndExpr EqualityExpr RelationalExpr AdditiveExpr
%type <expr> MultiplicativeExpr UnaryExpr

%destructor { delete $$; } <text>
%destructor { discardExpression(context, $$); } <expr>
%destructor { delete $$; } <step>
%destructor { delete $$; } <path>
%destructor { discardPredicates($$); } <predicates>
%destructor { discardArguments($$); } <arguments>

%start Expr

%%

Expr:
    OrExpr { $$ = $1; context->parsedExpression = $1; }
    ;

LocationPath:
    RelativeLocationPath { $$ = $1; $$->setAbsolute(false); }
  | AbsoluteLocationPath { $$ = $1; $$->setAbsolute(true); }
    ;

AbsoluteLocationPath:
    '/' { $$ = new LocationPath; }
  | '/' RelativeLocationPath { $$ = $2; }
  | DescendantOrSelf RelativeLocationPath { $$ = $2; $$->steps().prepend($1); }
    ;

RelativeLocationPath:
    Step { $$ = new LocationPath; $$->steps().append($1); }
  | RelativeLocationPath '/' Step { $$ = $1; $$->steps().append($3); }
  | RelativeLocationPath DescendantOrSelf Step { $$ = $1; $$->steps().append($2); $$->steps().append($3); }
    ;

Step:
    NodeTest { $$ = new Step(ChildAxis, *$1); delete $1; }
  | NodeTest PredicateList { $$ = new Step(ChildAxis, *$1, *$2); delete $1; delete $2; }
  | AxisSpecifier NodeTest { $$ = new Step($1, *$2); delete $2; }
  | AxisSpecifier NodeTest PredicateList { $$ = new Step($1, *$2, *$3); delete $2; delete $3; }
  | AbbreviatedStep { $$ = $1; }
    ;

AxisSpecifier:
    AXISNAME { $$ = $1; }
  | '@' { $$ = AttributeAxis; }
    ;

NodeTest:
    NAMETEST {
        if (!prefixIsKnown(*$1)) {
            delete $1;
            context->errorCode = 14;
            YYABORT;
        }
        $$ = $1;
    }
  | NODETYPE '(' ')' { $$ = new DOM::DOMString($1->string() + QLatin1String("()")); delete $1; }
  | PI '(' ')' { $$ = $1; }
  | PI '(' LITERAL ')' {
        $$ = new DOM::DOMString((QLatin1String("processing-instruction ") + $3->string()).trimmed());
        delete $1;
        delete $3;
    }
    ;

PredicateList:
    Predicate { $$ = new PredicateList; $$->append(new Predicate($1)); }
  | PredicateList Predicate { $$ = $1; $$->append(new Predicate($2)); }
    ;

Predicate:
    '[' Expr ']' { $$ = $2; }
    ;

DescendantOrSelf:
    SLASHSLASH { $$ = descendantOrSelfStep(); }
    ;

AbbreviatedStep:
    '.' { $$ = new Step(SelfAxis, DOM::DOMString("node()")); }
  | DOTDOT { $$ = new Step(ParentAxis, DOM::DOMString("node()")); }
    ;

PrimaryExpr:
    VARIABLEREFERENCE { $$ = new VariableReference(*$1); delete $1; }
  | '(' Expr ')' { $$ = $2; }
  | LITERAL { $$ = new String(*$1); delete $1; }
  | NUMBER { $$ = new Number($1->string().toDouble()); delete $1; }
  | FunctionCall { $$ = $1; }
    ;

FunctionCall:
    FUNCTIONNAME '(' ')' {
        ArgumentList none;
        $$ = createFunction(*$1, none);
        delete $1;
        if (!$$) {
            context->errorCode = DOM::XPathException::toCode(DOM::XPathException::INVALID_EXPRESSION_ERR);
            YYABORT;
        }
    }
  | FUNCTIONNAME '(' ArgumentList ')' {
        $$ = createFunction(*$1, *$3);
        delete $1;
        discardArguments($3); // empty when the function took them
        if (!$$) {
            context->errorCode = DOM::XPathException::toCode(DOM::XPathException::INVALID_EXPRESSION_ERR);
            YYABORT;
        }
    }
    ;

ArgumentList:
    Argument { $$ = new ArgumentList; $$->append($1); }
  | ArgumentList ',' Argument { $$ = $1; $$->append($3); }
    ;

Argument:
    Expr { $$ = $1; }
    ;

UnionExpr:
    PathExpr { $$ = $1; }
  | UnionExpr '|' PathExpr { $$ = new Union; $$->appendOperand($1); $$->appendOperand($3); }
    ;

PathExpr:
    LocationPath { $$ = $1; }
  | FilterExpr { $$ = $1; }
  | FilterExpr '/' RelativeLocationPath { $$ = new Path($1, $3); }
  | FilterExpr DescendantOrSelf RelativeLocationPath { $3->steps().prepend($2); $$ = new Path($1, $3); }
    ;

FilterExpr:
    PrimaryExpr { $$ = $1; }
  | PrimaryExpr PredicateList { $$ = new Filter($1, *$2); delete $2; }
    ;

OrExpr:
    AndExpr { $$ = $1; }
  | OrExpr OR AndExpr { $$ = new LogicalOp(LogicalOp::Or, $1, $3); }
    ;

AndExpr:
    EqualityExpr { $$ = $1; }
  | AndExpr AND EqualityExpr { $$ = new LogicalOp(LogicalOp::And, $1, $3); }
    ;

EqualityExpr:
    RelationalExpr { $$ = $1; }
  | EqualityExpr EQOP RelationalExpr { $$ = new RelationOp($2, $1, $3); }
    ;

RelationalExpr:
    AdditiveExpr { $$ = $1; }
  | RelationalExpr RELOP AdditiveExpr { $$ = new RelationOp($2, $1, $3); }
    ;

AdditiveExpr:
    MultiplicativeExpr { $$ = $1; }
  | AdditiveExpr PLUS MultiplicativeExpr { $$ = new NumericOp(NumericOp::Addition, $1, $3); }
  | AdditiveExpr MINUS MultiplicativeExpr { $$ = new NumericOp(NumericOp::Subtraction, $1, $3); }
    ;

MultiplicativeExpr:
    UnaryExpr { $$ = $1; }
  | MultiplicativeExpr MULOP UnaryExpr { $$ = new NumericOp($2, $1, $3); }
    ;

UnaryExpr:
    UnionExpr { $$ = $1; }
  | MINUS UnaryExpr { $$ = new Negative; $$->appendOperand($2); }
    ;

%%

namespace {

int xpathyylex(XPATHYYSTYPE* value, ParseContext* context)
{
    const LexToken token = context->lexer.nextToken();
    if (token.hasText)
        value->text = new DOM::DOMString(token.tokenText);
    else if (token.tokenNumber)
        value->number = token.tokenNumber;
    return token.tokenKind;
}

} // namespace

namespace orvel {
namespace XPath {

void reportSyntaxError(ParseContext* context, const char* message)
{
    std::fprintf(stderr, "error: %s\n", message);
    context->errorCode = DOM::XPathException::toCode(DOM::XPathException::INVALID_EXPRESSION_ERR);
}

Expression* parseExpressionText(const DOM::DOMString& text, int& errorCode)
{
    ParseContext context;
    context.lexer.start(text.string());
    xpathyyparse(&context);
    if (context.errorCode) {
        errorCode = context.errorCode;
        return nullptr;
    }
    return context.parsedExpression;
}

} // namespace XPath
} // namespace orvel
