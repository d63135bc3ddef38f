// seal, unseal and info: whether a data file is kept whole under strong encryption.
#include "cli/Console.h"
#include "cli/Tool.h"
#include "cli/ToolError.h"
#include "core/IoError.h"
#include "core/RecordTable.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <ostream>

namespace cardrel::cli {

namespace {

constexpr std::uint32_t KiBPerMiB = 1024;

std::string costText(SealCost cost)
{
    const std::string memory = cost.memLimitKiB % KiBPerMiB == 0 ? std::to_string(cost.memLimitKiB / KiBPerMiB) + " MiB"
                                                                 : std::to_string(cost.memLimitKiB) + " KiB";
    return std::to_string(cost.opsLimit) + (cost.opsLimit == 1 ? " pass" : " passes") + " over " + memory
        + " of memory";
}

RecordTable::SealInfo sealInfoOf(const std::string &file)
{
    try {
        return RecordTable::sealInfo(file);
    } catch (const IoError &error) {
        throw ToolError(file + ": " + error.what());
    }
}

} // namespace

void Tool::seal(const Invocation &invocation)
{
    VaultFile::requireExisting(invocation.file);
    const std::string password = m_passwords.current();
    VaultFile vault(invocation.file, password, VaultFile::Access::Write);
    if (vault.isSealed())
        throw ToolError(invocation.file + " is already sealed; nothing was changed.");
    vault.seal(password, m_sealCost());
    vault.save();
    reportSaved("Sealed " + invocation.file + ".\n", "the file was sealed");
}

void Tool::unseal(const Invocation &invocation)
{
    // Refused before the password is read: a script that pipes it in has not agreed to anything.
    if (!invocation.yes && !m_console.isTerminal()) {
        throw ToolError("unseal asks before it gives up the seal of " + invocation.file
                + ", and standard input is no terminal to answer on; give --yes. Nothing was changed.",
            ToolError::Usage);
    }
    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    if (!vault.isSealed())
        throw ToolError(invocation.file + " is not sealed; nothing was changed.");
    if (!invocation.yes)
        confirmUnseal(invocation.file);
    vault.unseal();
    vault.save();
    reportSaved("Unsealed " + invocation.file + "; it is an ordinary data file now.\n", "the file was unsealed");
}

void Tool::confirmUnseal(const std::string &file)
{
    const std::optional<std::string> answer = m_console.ask("Unsealing writes " + file
        + " as an ordinary data file. Its records are then kept only by the data file's own "
          "encipherment, which does not stand up to a determined attacker who has a copy of the file.\n"
          "Type \"yes\" to unseal it: ");
    if (answer != "yes")
        throw ToolError("Not unsealed: " + file + " stays sealed.");
}

void Tool::info(const Invocation &invocation)
{
    VaultFile::requireExisting(invocation.file);
    const RecordTable::SealInfo seal = sealInfoOf(invocation.file);
    if (seal.sealed && seal.headerStatus != SealedFile::Status::Opened)
        throw ToolError(SealedFile::problem(seal.headerStatus, invocation.file));
    if (invocation.json) {
        QJsonObject object { { "sealed", seal.sealed } };
        if (seal.sealed) {
            object.insert("passes", static_cast<qint64>(seal.cost.opsLimit));
            object.insert("memoryKiB", static_cast<qint64>(seal.cost.memLimitKiB));
        }
        return print(QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString());
    }
    if (!seal.sealed)
        return print(invocation.file + " is not sealed.\n");
    print(invocation.file + " is sealed: its key is derived from the access password by Argon2id with "
        + costText(seal.cost) + ".\n");
}

} // namespace cardrel::cli
