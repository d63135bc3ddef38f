#pragma once

#include "core/PasswordRecord.h"

#include <string>
#include <vector>

class QJsonObject;
class QString;

namespace cardrel::cli {

// The printed forms of records (UTF-8 texts). A list holds the records after the header record,
// so its first record has the index 1.
class RecordFormat {
public:
    // Index, name and login in aligned columns, one record a line; no passwords. Empty for no records.
    static std::string table(const std::vector<RecordFields> &records);
    // A JSON array of objects with "index", "name", "login", "password" and "notes".
    static std::string json(const std::vector<RecordFields> &records);
    // The same two for some of a file's records: indexes[i] is the index of records[i].
    static std::string table(const std::vector<RecordFields> &records, const std::vector<int> &indexes);
    static std::string json(const std::vector<RecordFields> &records, const std::vector<int> &indexes);
    // One record as one object of that array.
    static std::string json(const RecordFields &record, int index);
    // The four fields of one record, one labelled line each; a text's further lines indented below it.
    static std::string details(const RecordFields &record);
    // A header row name,login,password,notes, then one row a record.
    static std::string csv(const std::vector<RecordFields> &records);

private:
    static QJsonObject jsonObject(const RecordFields &record, int index);
    static QString oneLine(const std::string &text);
    static std::string labelled(const QString &label, const std::string &text);
};

} // namespace cardrel::cli
