var addedRan = 'added ran';
