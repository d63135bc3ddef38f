#include "VaultFile.h"

#include "IoError.h"
#include "ToolError.h"
#include "Vault.h"

#include <filesystem>

namespace cardrel::cli {

namespace {

const std::string WriteFailure = "Could not write password file. Check access rights";

} // namespace

VaultFile::VaultFile(const std::string &path, const std::string &password)
    : m_vault(std::make_unique<Vault>())
{
    m_vault->dataFilePath = path;
    m_vault->cipher.setKey(password);
    std::string missing;
    try {
        if (!m_vault->table.loadDataFile(path, m_vault->cipher, [&](const std::string &text) { missing = text; }))
            throw ToolError(path + ": " + missing);
    } catch (const IoError &error) {
        throw ToolError(path + ": " + error.what());
    }
    const int count = m_vault->table.recordCount();
    if (count == 0)
        throw ToolError(path + " is empty: it holds no header record, so it is no Cardrel data file.");
    if (!m_vault->table.headerCheck())
        throw ToolError("Wrong access password for " + path + " (or it is no Cardrel data file).");
    for (int i = 0; i < count; ++i)
        m_records.push_back(m_vault->table.getRecord(i));
}

VaultFile::~VaultFile() = default;

void VaultFile::requireExisting(const std::string &path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw ToolError(path + ": " + RecordTable::MissingFileMessage);
}

void VaultFile::create(const std::string &path, const std::string &password)
{
    const auto vault = std::make_unique<Vault>();
    vault->cipher.setKey(password);
    if (!vault->table.createDataFile(path, vault->cipher))
        throw ToolError(path + ": " + WriteFailure);
}

std::vector<RecordFields> VaultFile::userRecords() const
{
    return {m_records.begin() + 1, m_records.end()};
}

void VaultFile::append(const RecordFields &record)
{
    if (m_records.size() >= RecordTable::Capacity) {
        throw ToolError(m_vault->dataFilePath + " already holds " + std::to_string(RecordTable::MaxUserRecords)
                        + " records, the most a data file can keep; nothing was added.");
    }
    m_records.push_back(record);
}

void VaultFile::setPassword(const std::string &password)
{
    m_vault->cipher.setKey(password);
}

void VaultFile::save()
{
    for (std::size_t i = 0; i < m_records.size(); ++i)
        m_vault->table.setRecord(static_cast<int>(i), m_records[i]);
    if (!m_vault->table.saveDataFile(m_vault->dataFilePath, static_cast<int>(m_records.size()) - 1, m_vault->cipher))
        throw ToolError(m_vault->dataFilePath + ": " + WriteFailure);
}

} // namespace cardrel::cli
