#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardrel {

class RecordTable;
class WorkingList;
struct Vault;

// What every save reports when the data file could not be written.
inline constexpr const char *WriteFailedText = "Could not write password file. Check access rights";

// WriteFailedText, and below it, when the system gave one, the cause of the failure.
std::string WriteFailedMessage(int error);

// The text with the separator at its end, added only when it is missing.
std::string trailingSeparator(std::string path, char separator = '/');
// The data file beside the executable: its folder, the separator, "Cardrel.dat".
std::string dataFilePath(const std::string &executableFolder, char separator = '/');

// The 1-based position of the first occurrence of pattern in text, 0 when there is none; an empty
// pattern never occurs. Exact, byte for byte, over the whole text however long.
int SubstringPos(std::string_view text, std::string_view pattern);
// The text with a to z in capitals; every other byte, accented letters included, as it was.
std::string UpperCaseAscii(std::string text);
// Whether a name is a link: it begins with "http://", "ftp://", "https://" or "www." in any mix of
// upper and lower case, and with nothing before it.
bool IsURL(std::string_view text);

// Whether the loaded table opens with the password: the header check, then the whole password where
// the header record carries a verifier of it.
bool PasswordOpens(const RecordTable &table, std::string_view password);
// From now on the list is saved under `password`, and its header record carries the new verifier;
// a sealed file is sealed under a key of the new password (a slow step). Nothing is written until
// the next save.
void ChangePassword(Vault &vault, WorkingList &list, std::string_view password);

// Up to `count` record names as the key in use reads them, for the user to judge before the
// password of a file without a verifier is changed: names longer than the nine characters the
// header check vouches for first, as only they read wrong under a password mistyped after those.
// Each on one line: line breaks read as blanks, and a name past 40 characters is cut, "…" after it.
std::vector<std::string> NamesToConfirm(const WorkingList &list, std::size_t count = 5);

// Empties the list, then appends every record the last load read, in file order. A wholly blank
// record is left out; one that holds any text is kept, whether or not it has a name.
void FillListFromTable(const RecordTable &table, WorkingList &list);
// The one way the working list reaches the data file: the header item and every item that holds
// any text into the table records from 0 on, in order, then those records saved as the whole file
// under the vault's key; wholly blank items are left out. False when the file could not be
// written; the previous file and the list are then left as they were.
bool SaveListToFile(Vault &vault, const WorkingList &list);

} // namespace cardrel
