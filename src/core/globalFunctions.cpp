#include "core/globalFunctions.h"

#include "core/Vault.h"
#include "core/WorkingList.h"

namespace cardrel {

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

void FillListFromTable(const RecordTable &table, WorkingList &list)
{
    list.clear();
    for (int i = 0; i < table.recordCount(); ++i) {
        RecordFields record = table.getRecord(i);
        if (record != RecordFields {})
            list.append(std::move(record));
    }
}

bool SaveListToFile(Vault &vault, const WorkingList &list)
{
    for (int i = 0; i < list.count(); ++i)
        vault.table.setRecord(i, list.item(i));
    return vault.table.saveDataFile(vault.dataFilePath, list.count() - 1, vault.cipher);
}

} // namespace cardrel
