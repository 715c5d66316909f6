// One copy of the program per program folder: copies started from one folder would share its
// settings and work files, and each would read what the other wrote.
#pragma once

namespace sorvanta {

class App;

// Holds the program folder for this program for as long as it runs; false when another copy holds
// it. The lock is on the folder itself, so that it leaves no file behind, and the system lets it go
// however a copy ends, so that a copy that was killed does not keep the next one out. A folder that
// cannot be locked (gone, or on a filesystem without locks) is taken as free.
bool lockProgramFolder(App &app);

} // namespace sorvanta
