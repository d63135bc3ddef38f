#pragma once

#include "cli/Invocation.h"
#include "cli/PasswordInput.h"
#include "cli/VaultFile.h"

#include "core/SealedFile.h"

#include <QStringList>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace cardrel::cli {

class Console;
class CsvImport;

// cardrel-tool: reads and writes a data file from the command line through the vault core.
class Tool {
public:
    // How hard the key of a file sealed now is to derive.
    using SealCostChoice = std::function<SealCost()>;

    // Files are sealed at the cost calibrated on this machine unless sealCost says otherwise.
    explicit Tool(Console &console, SealCostChoice sealCost = {});

    // arguments[0] is the program. The exit status: 0 done, 1 failed, 2 a command line error.
    int run(const QStringList &arguments);

private:
    void execute(const Invocation &invocation);
    // The failure on standard error, with how the file was found where the command line named none.
    void reportFailure(const std::exception &error, const Invocation &invocation);

    // Records, one by one.
    void list(const Invocation &invocation);
    void show(const Invocation &invocation);
    void add(const Invocation &invocation);
    void edit(const Invocation &invocation);
    void remove(const Invocation &invocation);
    void search(const Invocation &invocation);
    // The password that add or edit gives the record: read (-p) or made (-g); nothing without either.
    std::optional<std::string> recordPassword(const Invocation &invocation);

    // Access passwords, and passwords made.
    void create(const Invocation &invocation);
    void passwd(const Invocation &invocation);
    // Before a file's password or its check is changed: where no check of the whole password
    // vouches for the one typed, the user judges the record names it reads. Throws ToolError,
    // nothing changed, when they do not look right or nobody can be asked.
    void confirmRecordsReadRight(const VaultFile &vault, const Invocation &invocation);
    void generate(const Invocation &invocation);

    // Records out to CSV and in from it.
    void exportCsv(const Invocation &invocation);
    void importCsv(const Invocation &invocation);
    void previewImport(const Invocation &invocation, const CsvImport &csv, const std::string &count);

    void clip(const Invocation &invocation);

    // Records of another copy of the data file.
    void merge(const Invocation &invocation);
    // The other copy opened for reading under the file's password, or else under its own, asked for.
    VaultFile openOther(const std::string &other, const std::string &password);

    // Sealing.
    void seal(const Invocation &invocation);
    void unseal(const Invocation &invocation);
    void info(const Invocation &invocation);
    void confirmUnseal(const std::string &file);

    // For a change already saved: a failed report must not read as a failed change, which a
    // script would then make again.
    void reportSaved(const std::string &text, const std::string &change);
    VaultFile open(const std::string &file, VaultFile::Access access = VaultFile::Access::Read);
    void print(const std::string &text);

    Console &m_console;
    PasswordInput m_passwords;
    SealCostChoice m_sealCost;
    // The status of a command that ran to its end: 0, or 1 where it found nothing (search).
    int m_exitStatus = 0;
};

} // namespace cardrel::cli
