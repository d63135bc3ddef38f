// search: the find dialog's look-up, from the command line.
#include "cli/FileText.h"
#include "cli/RecordFormat.h"
#include "cli/Tool.h"
#include "core/RecordSearch.h"

namespace cardrel::cli {

void Tool::search(const Invocation &invocation)
{
    // One text for both criteria: a record is listed when its name or its login holds it.
    const std::string text = FileText::toFile(invocation.text, "search text");
    const SearchCriteria criteria { text, text, !invocation.whole, invocation.caseSensitive };
    const VaultFile vault = open(invocation.file);
    const std::vector<int> indexes = FindRecords(vault.records(), criteria);
    std::vector<RecordFields> records;
    for (const int index : indexes)
        records.push_back(FileText::toTerminal(vault.userRecord(index)));
    print(invocation.json ? RecordFormat::json(records, indexes) : RecordFormat::table(records, indexes));
}

} // namespace cardrel::cli
