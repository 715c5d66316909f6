#pragma once

#include <QString>

#include <string>

namespace sorvanta {

// "Description|*.a;*.b|Other|*.c" as a Qt name filter list, "Description (*.a *.b);;Other (*.c)".
// "*.*" means every file, as the windows mean it. Empty for no filter.
QString qtNameFilter(const std::string &filter);

} // namespace sorvanta
