#include "core/Vault.h"

#include "core/PasswordVerifier.h"
#include "core/WorkingList.h"

#include <algorithm>
#include <cstring>

namespace cardrel {

namespace {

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

bool Vault::opensWith(std::string_view password) const
{
    return table.headerCheck()
        && PasswordVerifier::check(table.getRecord(0).notes, password) != PasswordVerifier::Result::Mismatch;
}

void Vault::fill(WorkingList &list) const
{
    list.clear();
    for (int i = 0; i < table.recordCount(); ++i) {
        RecordFields record = table.getRecord(i);
        if (!record.isBlank())
            list.append(std::move(record));
    }
}

void Vault::changePassword(WorkingList &list, std::string_view password)
{
    cipher.setKey(password);
    accessKey = LockedText(password);
    list.item(0).notes = PasswordVerifier::make(password);
    // A sealed file stays sealed, under a key of the new password with a fresh salt and a cost
    // measured on this machine.
    if (table.isSealed())
        table.seal(SealKey::derive(password, SealKey::calibrate()));
}

bool Vault::save(const WorkingList &list)
{
    // A wholly blank record holds nothing typed (the window starts with one on an empty file);
    // saved, it would take a record number that the tool shows and the next load takes away.
    int saved = 0;
    for (int i = 0; i < list.count(); ++i) {
        if (i == 0 || !list.item(i).isBlank())
            table.setRecord(saved++, list.item(i));
    }
    return table.saveDataFile(dataFilePath, saved - 1, cipher);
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

} // namespace cardrel
