// export and import: records out to CSV, and in from another password manager's CSV export.
#include "cli/CsvImport.h"
#include "cli/FileText.h"
#include "cli/RecordFormat.h"
#include "cli/Tool.h"

namespace cardrel::cli {

void Tool::exportCsv(const Invocation &invocation)
{
    print(RecordFormat::csv(FileText::toTerminal(open(invocation.file).userRecords())));
}

void Tool::importCsv(const Invocation &invocation)
{
    // The whole CSV is read and checked before a password is asked for, so a refused file costs no typing.
    const CsvImport csv = CsvImport::read(invocation.csv);
    const std::string count = std::to_string(csv.rows().size()) + (csv.rows().size() == 1 ? " record" : " records");
    if (invocation.dryRun)
        return previewImport(invocation, csv, count);
    VaultFile vault = open(invocation.file, VaultFile::Access::Write);
    csv.requireRoom(vault.userRecordCount(), invocation.file);
    for (const RecordFields &record : csv.records())
        vault.append(record);
    if (!csv.rows().empty())
        vault.save();
    reportSaved(
        "Imported " + count + " into " + invocation.file + '.' + csv.skippedNote() + '\n', "the records were imported");
}

void Tool::previewImport(const Invocation &invocation, const CsvImport &csv, const std::string &count)
{
    // Reading needs no lock, so a preview works while Cardrel has the file open.
    const VaultFile vault = open(invocation.file);
    const std::size_t first = vault.userRecordCount() + 1;
    csv.requireRoom(vault.userRecordCount(), invocation.file);
    std::vector<RecordFields> records;
    std::vector<int> indexes;
    for (const RecordFields &record : csv.records()) {
        indexes.push_back(static_cast<int>(first + records.size()));
        records.push_back(FileText::toTerminal(record));
    }
    print(csv.columnMap() + '\n' + RecordFormat::table(records, indexes) + "Would import " + count + " into "
        + invocation.file + '.' + csv.skippedNote() + " Nothing was written.\n");
}

} // namespace cardrel::cli
