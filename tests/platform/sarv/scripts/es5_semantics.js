// ECMAScript 5.1 behaviour the bindings rely on, checked from inside script.
var failures = [];
function check(name, actual, expected) {
    if (actual !== expected)
        failures.push(name + ': got ' + String(actual) + ', expected ' + String(expected));
}

check('parseInt of a leading zero is decimal', parseInt('08'), 8);
check('parseInt with radix', parseInt('ff', 16), 255);
check('parseFloat stops at garbage', parseFloat('3.5px'), 3.5);
check('number formatting', (123.456).toFixed(1), '123.5');
check('exponent formatting', String(1.5e-7), '1.5e-7');
check('full upper-case mapping', '\u00df'.toUpperCase(), 'SS');
check('surrogate pair length', '\uD83D\uDE00'.length, 2);
check('fromCharCode of a pair', String.fromCharCode(0xD83D, 0xDE00).charCodeAt(1), 0xDE00);
check('strict mode this', (function() { 'use strict'; return this; })(), undefined);
check('sloppy mode this is the global', (function() { return this; })() === this, true);
check('array holes', [1, , 3].length, 3);
check('sort is stable enough for numbers', [3, 1, 2].sort().join(), '1,2,3');
check('JSON round trip', JSON.stringify(JSON.parse('{"a":[1,"x",null]}')), '{"a":[1,"x",null]}');
check('Date parsing', new Date(Date.UTC(2000, 0, 1)).toISOString(), '2000-01-01T00:00:00.000Z');
check('RegExp', /(\d+)-(\d+)/.exec('10-20')[2], '20');
check('typeof null', typeof null, 'object');
check('Object.keys order', Object.keys({b: 1, a: 2, 1: 3}).join(), '1,b,a');
check('getter on a literal', ({ get x() { return 5; } }).x, 5);
check('Function.prototype.bind', (function(a, b) { return this.k + a + b; }).bind({k: 1}, 2)(3), 6);
check('error stack names the file', typeof new Error('x').fileName, 'string');
check('error line accessor', new Error('x').line, new Error('y').lineNumber - 1);
check('eval declares globally', (eval('var evalDeclared = 4'), evalDeclared), 4);

failures.length ? failures.join('; ') : 'ok';
