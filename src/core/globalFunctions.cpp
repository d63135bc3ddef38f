#include "core/globalFunctions.h"

#include "core/PasswordVerifier.h"
#include "core/Vault.h"
#include "core/WorkingList.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace cardrel {

namespace {

constexpr std::string_view UrlPrefixes[] = { "HTTP://", "FTP://", "HTTPS://", "WWW." };
// "…" in Windows-1252.
constexpr char Ellipsis = '\x85';

} // namespace

std::string WriteFailedMessage(int error)
{
    std::string message = WriteFailedText;
    if (error != 0)
        message += "\r\n" + std::string(std::strerror(error));
    return message;
}

std::string trailingSeparator(std::string path, char separator)
{
    if (path.empty() || path.back() != separator)
        path.push_back(separator);
    return path;
}

std::string dataFilePath(const std::string &executableFolder, char separator)
{
    return trailingSeparator(executableFolder, separator) + "Cardrel.dat";
}

int SubstringPos(std::string_view text, std::string_view pattern)
{
    if (pattern.empty())
        return 0;
    const std::size_t at = text.find(pattern);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string UpperCaseAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

bool IsURL(std::string_view text)
{
    const std::string upper = UpperCaseAscii(std::string(text));
    return std::any_of(std::begin(UrlPrefixes), std::end(UrlPrefixes),
        [&](std::string_view prefix) { return SubstringPos(upper, prefix) == 1; });
}

bool PasswordOpens(const RecordTable &table, std::string_view password)
{
    return table.headerCheck()
        && PasswordVerifier::check(table.getRecord(0).notes, password) != PasswordVerifier::Result::Mismatch;
}

void ChangePassword(Vault &vault, WorkingList &list, std::string_view password)
{
    vault.cipher.setKey(password);
    vault.accessKey = LockedText(password);
    list.item(0).notes = PasswordVerifier::make(password);
    // A sealed file stays sealed, under a key of the new password with a fresh salt and a cost
    // measured on this machine.
    if (vault.table.isSealed())
        vault.table.seal(SealKey::derive(password, SealKey::calibrate()));
}

std::vector<std::string> NamesToConfirm(const WorkingList &list, std::size_t count)
{
    const std::size_t vouchedFor = std::string_view(RecordTable::HeaderText).size();
    constexpr std::size_t ShownLength = 40;
    std::vector<std::string> names;
    for (const bool telling : { true, false }) {
        for (int i = 1; i < list.count() && names.size() < count; ++i) {
            const std::string &name = list.item(i).name;
            if (name.empty() || (name.size() > vouchedFor) != telling)
                continue;
            // One line each: a name read garbled may hold line breaks.
            std::string shown = name.substr(0, ShownLength);
            std::replace_if(
                shown.begin(), shown.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            names.push_back(name.size() > ShownLength ? shown + Ellipsis : shown);
        }
    }
    return names;
}

void FillListFromTable(const RecordTable &table, WorkingList &list)
{
    list.clear();
    for (int i = 0; i < table.recordCount(); ++i) {
        RecordFields record = table.getRecord(i);
        if (!record.isBlank())
            list.append(std::move(record));
    }
}

bool SaveListToFile(Vault &vault, const WorkingList &list)
{
    // A wholly blank record holds nothing typed (the window starts with one on an empty file);
    // saved, it would take a record number that the tool shows and the next load takes away.
    int saved = 0;
    for (int i = 0; i < list.count(); ++i) {
        if (i == 0 || !list.item(i).isBlank())
            vault.table.setRecord(saved++, list.item(i));
    }
    return vault.table.saveDataFile(vault.dataFilePath, saved - 1, vault.cipher);
}

} // namespace cardrel
