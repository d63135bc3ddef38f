#pragma once

#include "core/FieldCipher.h"
#include "core/LockedText.h"
#include "core/RecordTable.h"

#include <string>

namespace cardrel {

// The program-wide state of the data file: one per run, handed to whatever needs it.
struct Vault {
    FieldCipher cipher;
    RecordTable table;
    std::string dataFilePath;
    // The access password's file bytes, kept for sealing the file under a key of it.
    LockedText accessKey;
};

} // namespace cardrel
