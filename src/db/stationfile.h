#pragma once

#include <QString>

class Connection;

// Whether an opened file is a station's database this program may work on, checked before the
// schema upgrade or anything else writes to it: holding every table and column the delivered
// file comes with. Throws DbFileError naming the file and what is wrong.
void checkStationDatabase(Connection &connection);

// A file written by a newer version of the program is worked on as it is (its schema is not
// ours to change, and a station that went back to an older program must still print its
// shifts), but the station should know: the words saying so, naming the file's version and this
// program's; empty for a file at this program's version or an older one.
QString newerVersionNotice(Connection &connection);
