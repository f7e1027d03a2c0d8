loadedScripts.push('second:' + fromFirst());
var fromSecond = 'second';
// Written while the page is parsed, after this script's element.
document.write('<p id="from-write">written by the second script</p>');
