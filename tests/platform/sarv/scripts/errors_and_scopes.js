// Exceptions and scopes inside one script.
var failures = [];
function check(name, actual, expected) {
    if (actual !== expected)
        failures.push(name + ': got ' + String(actual) + ', expected ' + String(expected));
}

function thrower() { throw new TypeError('inner'); }
var caught;
try { thrower(); } catch (e) { caught = e; }
check('caught kind', caught instanceof TypeError, true);
check('caught message', caught.message, 'inner');
check('caught line', caught.lineNumber, 8);

var order = [];
try { try { throw 1; } finally { order.push('finally'); } } catch (e) { order.push('catch ' + e); }
check('finally before outer catch', order.join(), 'finally,catch 1');

function counter() { var n = 0; return function() { return ++n; }; }
var next = counter();
next();
check('closures keep their scope', next(), 2);

var reference;
try { missingName; } catch (e) { reference = e.name; }
check('unresolved name', reference, 'ReferenceError');

var deep = 0;
function recurse() { ++deep; recurse(); }
try { recurse(); } catch (e) { check('deep recursion', e.name, 'RangeError'); }

failures.length ? failures.join('; ') : 'ok';
