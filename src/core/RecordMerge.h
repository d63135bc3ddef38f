#pragma once

#include "core/PasswordRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace cardrel {

// One record that another copy of the data file adds to this one.
struct MergedRecord {
    // Its number in the other copy: 1 is the first record after the header record.
    int source = 0;
    // The record as it is added: in a conflict, its notes begin with the heading line.
    RecordFields fields;
    // The file holds a record of the same name and login with another password or other notes.
    bool conflict = false;
    bool operator==(const MergedRecord &) const = default;
};

// What merging another copy into the data file adds, worked out before anything is written.
struct MergePlan {
    std::vector<MergedRecord> additions;
    // The other copy's records that add nothing: the file holds them already (equal in all four
    // fields, or added by an earlier merge), or they repeat one that is added.
    int alreadyHeld = 0;
    // The numbers in the other copy of the conflicts whose notes, headed, pass the notes' limit.
    std::vector<int> tooLong;
};

// The line that heads a conflict's notes: "Merged from SOURCE on DATE" (Windows-1252 texts).
std::string MergeHeading(std::string_view source, std::string_view date);

// The records of `incoming` (the other copy's user records, in file order) that `held` (the file's
// user records) lacks, in the other copy's order. Wholly blank records add nothing. A record of the
// same name and login as one held, with another password or other notes, is added too, its notes
// headed by `heading` on a line of its own; both are kept, and the user picks.
MergePlan PlanMerge(
    const std::vector<RecordFields> &held, const std::vector<RecordFields> &incoming, std::string_view heading);

} // namespace cardrel
