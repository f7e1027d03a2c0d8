var loadedScripts = ['first'];
function fromFirst() { return 'first'; }
