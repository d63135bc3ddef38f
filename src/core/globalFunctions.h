#pragma once

#include <string>

namespace cardrel {

class RecordTable;
class WorkingList;
struct Vault;

// What every save reports when the data file could not be written.
inline constexpr const char *WriteFailedText = "Could not write password file. Check access rights";

// The text with the separator at its end, added only when it is missing.
std::string trailingSeparator(std::string path, char separator = '/');
// The data file beside the executable: its folder, the separator, "Cardrel.dat".
std::string dataFilePath(const std::string &executableFolder, char separator = '/');

// Empties the list, then appends every record the last load read, in file order. A wholly blank
// record is left out; one that holds any text is kept, whether or not it has a name.
void FillListFromTable(const RecordTable &table, WorkingList &list);
// The one way the working list reaches the data file: every item into the table record of the
// same index, then the whole table saved under the vault's key. False when the file could not be
// written; the previous file and the list are then left as they were.
bool SaveListToFile(Vault &vault, const WorkingList &list);

} // namespace cardrel
